#pragma once
// Runs a shell command, as the tests that start the game's program do.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

struct CommandOutcome {
    int code = -1;                   // its exit code; -1 when it did not exit
    std::vector<std::string> lines;  // what it wrote to the pipe, line by line
};

/// Runs `command` with `sh` and reads its standard output to the end.
inline CommandOutcome runCommand(const std::string& command) {
    CommandOutcome out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        out.lines.push_back(line);
    }
    const int status = pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace testsupport
