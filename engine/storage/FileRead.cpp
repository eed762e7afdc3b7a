#include "engine/storage/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace eng {
namespace {

struct InjectedFault {
    std::mutex mutex;  // images are read on the decoding thread
    std::string part;
    ReadFault fault = ReadFault::None;
};

InjectedFault& injected() {
    static InjectedFault f;
    return f;
}

ReadFault faultFor(const std::string& path) {
    InjectedFault& f = injected();
    std::lock_guard<std::mutex> lock(f.mutex);
    if (f.fault == ReadFault::None) return ReadFault::None;
    return path.find(f.part) != std::string::npos ? f.fault : ReadFault::None;
}

std::string sizeText(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string unreadable(int error) { return std::string("cannot be read (") + std::strerror(error) + ")"; }

bool endsWith(const std::string& text, const char* end) {
    const size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// Reads up to `size` bytes at `at`, as the injected fault has it; -1 with errno set on error.
ssize_t readSome(int fd, uint8_t* at, size_t size, ReadFault fault, size_t done, size_t expected) {
    if (fault == ReadFault::Error && done >= expected / 2) {
        errno = EIO;
        return -1;
    }
    if (fault == ReadFault::EndEarly && done >= expected / 2) return 0;
    if (fault == ReadFault::EndEarly) size = std::min(size, expected / 2 - done);
    if (fault == ReadFault::Error) size = std::min(size, expected / 2 - done);
    if (fault == ReadFault::Grow && done == expected) {
        if (size > 0) *at = 0;
        return size > 0 ? 1 : 0;
    }
    return ::read(fd, at, size);
}

}  // namespace

void injectReadFault(const std::string& pathPart, ReadFault fault) {
    InjectedFault& f = injected();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.part = pathPart;
    f.fault = fault;
}

FileRead readRegularFile(const std::string& path, size_t limit, bool followLinks) {
    FileRead result;
    // Non-blocking, so a named pipe or a device put where a file belongs cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        result.failure = unreadable(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.failure = unreadable(errno);
    } else if (S_ISDIR(st.st_mode)) {
        result.failure = "cannot be read (it is a folder)";
    } else if (!S_ISREG(st.st_mode)) {
        result.failure = "cannot be read (it is not a regular file)";
    } else if (static_cast<uint64_t>(st.st_size) > limit) {
        result.failure = "is " + std::to_string(st.st_size) + " bytes, past the " + sizeText(limit) +
                         " a file of its kind may have";
    }
    if (!result.ok()) {
        ::close(fd);
        return result;
    }
    const ReadFault fault = faultFor(path);
    const size_t expected = static_cast<size_t>(st.st_size);
    // One byte more than the size taken, so a file that grows meanwhile is noticed.
    result.bytes.resize(expected + 1);
    size_t done = 0;
    while (done < result.bytes.size()) {
        const ssize_t n = readSome(fd, result.bytes.data() + done, result.bytes.size() - done, fault, done, expected);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.failure = unreadable(errno);
            break;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (result.ok() && done != expected) result.failure = "cannot be read (it changed size while it was read)";
    if (!result.ok()) {
        result.bytes.clear();
        result.bytes.shrink_to_fit();
        return result;
    }
    result.bytes.resize(expected);
    return result;
}

size_t assetSizeLimit(const std::string& name) {
    constexpr size_t kMB = 1u << 20;
    // Pictures: a 4096 × 4096 PNG that barely compresses. Maps and armatures: many times the
    // largest shipped (11 KB, 31 KB), within what their own memory limits allow once read.
    if (endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".jpeg")) return 64 * kMB;
    if (endsWith(name, ".tmx") || endsWith(name, ".tsx") || endsWith(name, ".ExportJson")) return 16 * kMB;
    // Atlases, particle lists, fonts, level and sound tables, the text table: under 32 KB shipped.
    if (endsWith(name, ".plist") || endsWith(name, ".fnt") || endsWith(name, ".xml") || endsWith(name, ".json"))
        return 4 * kMB;
    return 64 * kMB;
}

}  // namespace eng
