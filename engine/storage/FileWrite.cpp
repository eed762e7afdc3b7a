/*
 * Writes files through POSIX descriptors and reports failure by errno or its text. writeWholeFile
 * opens, fills through writeAll and closes; createPrivateFile only opens, so its caller must write
 * to the descriptor and close it.
 */
#include "engine/storage/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace eng {

bool writeAll(int fd, const void* data, size_t size) {
    const auto* at = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        // Resumes where the last write stopped: of 10 bytes with 4 taken, the next call offers 6
        // from offset 4.
        const ssize_t n = ::write(fd, at + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string writeWholeFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    const bool written = writeAll(fd, bytes.data(), bytes.size());
    // Saved now because the close may change errno.
    const int writeError = errno;
    // A full disk or a network folder may only say so at the close.
    const bool closed = ::close(fd) == 0;
    if (!written) return std::strerror(writeError);
    if (!closed) return std::strerror(errno);
    return "";
}

int createPrivateFile(const std::string& folder, const std::string& prefix, std::string& path) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char part[20];
        std::snprintf(part, sizeof part, "%08x%08x", static_cast<unsigned>(random()), static_cast<unsigned>(random()));
        path = folder + "/" + prefix + part;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already in use is worth another draw; other errors would likely repeat, so
        // they go back at once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace eng
