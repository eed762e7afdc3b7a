/*
 * Hashes a folder tree into one 64-bit number: it collects the relative paths of the regular
 * files, sorts them, then feeds each path, its size and its bytes into one running hash. The hash
 * depends on order, so the sort must come before the first mix. A folder or file that cannot be
 * opened gives an empty string.
 */
#include "platform/record/AssetFingerprint.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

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
    std::vector<char> buffer(1 << 16);
    for (const std::string& name : names) {
        mix(hash, name.c_str(), name.size() + 1);  // with its terminator, so names and bytes cannot run together
        std::ifstream in(fs::path(root) / name, std::ios::binary);
        if (!in) return "";
        const std::string size = std::to_string(fs::file_size(fs::path(root) / name, ec)) + ":";
        mix(hash, size.data(), size.size());
        // The last read comes up short and fails the stream, yet gcount still tells its bytes: a
        // 70000-byte file is mixed as 65536 and then 4464.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            mix(hash, buffer.data(), static_cast<size_t>(in.gcount()));
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

}  // namespace eng
