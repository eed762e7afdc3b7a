#include "platform/posix/FileProfileTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/FileWrite.h"

namespace eng {

void FileProfileTransfer::exportDocument(const std::string& document, Exported done) {
    const std::string target = path();
    const std::string temp = target + ".part-" + std::to_string(::getpid());
    ::unlink(temp.c_str());  // a leftover of this process id; O_EXCL below refuses anything put back
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && writeAll(fd, document.data(), document.size()) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    // A full disk or a network folder may say so only at the close.
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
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
    // Not through a link: the file is the one the export wrote, or one the player put there.
    const FileRead read = readRegularFile(source, kMaxDocumentBytes, false);
    if (!read.ok()) {
        log("ProfileTransfer: %s %s", source.c_str(), read.failure.c_str());
        done(false, "");
        return;
    }
    const std::string text(read.bytes.begin(), read.bytes.end());
    done(true, text);
}

}  // namespace eng
