#include "platform/record/AssetFingerprint.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/storage/FileRead.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// 64-bit FNV-1a.
constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kPrime = 0x100000001b3ull;

void mix(uint64_t& hash, const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        // Without the cast a byte above 0x7f would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= kPrime;
    }
}

std::string hexOf(uint64_t hash) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// Far past any file of the game's and any profile; past it the fingerprint is not made.
constexpr size_t kLargestFile = 256u << 20;

}  // namespace

std::string fingerprintFiles(const std::string& root) {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    if (ec) return "";
    // Directory order differs between file systems; the fingerprint must not.
    std::sort(names.begin(), names.end());
    uint64_t hash = kOffsetBasis;
    for (const std::string& name : names) {
        mix(hash, name.c_str(), name.size() + 1);  // with its terminator, so names and bytes cannot run together
        const FileRead read = readRegularFile((fs::path(root) / name).string(), kLargestFile);
        if (!read.ok()) return "";
        const std::string size = std::to_string(read.bytes.size()) + ":";
        mix(hash, size.data(), size.size());
        mix(hash, reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    }
    return hexOf(hash);
}

std::string fingerprintFile(const std::string& path) {
    uint64_t hash = kOffsetBasis;
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return hexOf(hash);
    const FileRead read = readRegularFile(path, kLargestFile);
    if (!read.ok()) return "";
    mix(hash, reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    return hexOf(hash);
}

}  // namespace eng
