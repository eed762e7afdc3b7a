/*
 * Guards a profile folder with an exclusive, non-blocking flock on the opened folder. acquire
 * creates, opens and locks it, storing the descriptor in fd_ only on success, and the destructor
 * closes it. A lock held elsewhere and a lock that cannot be taken give different messages.
 */
#include "platform/posix/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace eng {

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::acquire(const std::string& folder, std::string& message) {
    std::error_code ignored;
    // The error can be ignored because the open below fails and reports its own.
    std::filesystem::create_directories(folder, ignored);
    const auto cannotLock = [&](int error) {
        message = "cannot lock the profile in " + folder + " (" + std::strerror(error) +
                  "), so another game could play on it at the same time; make it a folder this game may open, "
                  "or give it another with --data-dir";
        return false;
    };
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return cannotLock(errno);
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) return cannotLock(error);
        message = "another game is already playing on the profile in " + folder +
                  "; close it first (or give this one its own folder with --data-dir)";
        return false;
    }
    // The old lock is dropped only once the new one is held, so a failed call keeps it.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;  // held open: closing it would let go of the lock
    return true;
}

}  // namespace eng
