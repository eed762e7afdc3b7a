#include "cli/StandardOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void closeStandardOutput() {
    const bool earlierError = std::ferror(stdout) != 0;
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    int error = errno;
    // Some file systems say only at the close that the bytes did not land. The stream stays
    // open, so a later destructor's print cannot touch a closed one; it just goes nowhere.
    const bool closed = ::close(STDOUT_FILENO) == 0 || errno == EBADF;  // EBADF: closed by whoever started us
    if (error == 0 && !closed) error = errno;
    if (!earlierError && flushed && closed) return;
    std::fprintf(stderr, "runner: cannot write the output (%s)\n", error ? std::strerror(error) : "write error");
    std::fflush(stderr);
    ::_exit(1);
}

}  // namespace

void checkStandardOutputAtExit() { std::atexit(closeStandardOutput); }
