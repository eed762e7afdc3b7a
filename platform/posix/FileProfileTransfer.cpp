#include "platform/posix/FileProfileTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {
namespace {
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

void FileProfileTransfer::exportDocument(const std::string& document, Exported done) {
    const std::string target = path();
    const std::string temp = target + ".part-" + std::to_string(::getpid());
    ::unlink(temp.c_str());  // a leftover of this process id; O_EXCL below refuses anything put back
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && writeAll(fd, document) && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    // The rename replaces whatever is at the target, a link included, instead of writing through it.
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        log("ProfileTransfer: cannot write %s (%s)", target.c_str(), std::strerror(error ? error : errno));
        ::unlink(temp.c_str());
        done(false, "");
        return;
    }
    done(true, target);
}

void FileProfileTransfer::importDocument(Imported done) {
    const std::string source = path();
    const int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        log("ProfileTransfer: cannot read %s (%s)", source.c_str(), std::strerror(errno));
        done(false, "");
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) > kMaxDocumentBytes) {
        log("ProfileTransfer: %s is not a profile file of at most %zu bytes", source.c_str(), kMaxDocumentBytes);
        ::close(fd);
        done(false, "");
        return;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            log("ProfileTransfer: cannot read %s (%s)", source.c_str(), std::strerror(errno));
            ::close(fd);
            done(false, "");
            return;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > kMaxDocumentBytes) break;  // it grew while being read
    }
    ::close(fd);
    if (text.size() > kMaxDocumentBytes) {
        log("ProfileTransfer: %s is larger than %zu bytes", source.c_str(), kMaxDocumentBytes);
        done(false, "");
        return;
    }
    done(true, text);
}

}  // namespace eng
