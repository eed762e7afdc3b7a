// The game program meeting a full disk and hostile replays: a write that fails is exit 1 with
// one line, never 0 with a file cut short; a replay that cannot be faithful is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

struct Outcome {
    int code = -1;
    std::vector<std::string> errors;  // the lines of its error output
};

/// Runs the game binary with `args` and `env` before it, its output sent to `output`.
Outcome runGame(const std::string& args, const std::string& env = "", const std::string& output = "/dev/null") {
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " '" RUNNER_BINARY "' " + args +
                                " 2>&1 >'" + output + "'";
    Outcome out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        out.errors.push_back(line);
    }
    const int status = pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(FullDisk, EveryFailedWriteIsExitOneWithOneLine) {
    TempDir data;
    const std::string profile = " --data-dir '" + data.path.string() + "'";
    struct Case {
        const char* what;
        std::string args;
        const char* output;
        const char* line;
    };
    const Case cases[] = {
        {"the usage", "--help", "/dev/full", "cannot write the output"},
        {"the version", "--version", "/dev/full", "cannot write the output"},
        {"a bot's lines", "--headless --autoplay --frames 120 --seed 1" + profile, "/dev/full", "cannot write the output"},
        {"a screenshot", "--frames 3 --screenshot /dev/full" + profile, "/dev/null", "cannot write \"/dev/full\""},
        {"a recording", "--headless --frames 3 --seed 1 --record /dev/full" + profile, "/dev/null",
         "cannot write \"/dev/full\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = runGame(c.args, "", c.output);
        EXPECT_EQ(out.code, 1) << joined(out.errors);
        ASSERT_EQ(out.errors.size(), 1u) << joined(out.errors);
        EXPECT_NE(out.errors[0].find(c.line), std::string::npos) << out.errors[0];
    }
}

TEST(HostileReplays, WhatIsNotARecordingFileIsRefusedAtOnce) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir.path.string(), fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const Outcome out = runGame("--replay '" + path + "'");
        EXPECT_EQ(out.code, 2);
        ASSERT_EQ(out.errors.size(), 1u) << joined(out.errors);
        EXPECT_NE(out.errors[0].find("cannot be read"), std::string::npos) << out.errors[0];
    }
}

// A session played on a profile with progress ends elsewhere when replayed on a fresh one: the
// replay is refused instead, and plays on a copy of the profile it started on. With no usable
// temporary folder the replay's own profile goes to /tmp.
TEST(HostileReplays, AReplayPlaysOnlyOnTheProfileItStartedOn) {
    TempDir dir;
    const std::string played = dir.file("played"), copy = dir.file("copy"), file = dir.file("session.txt");
    ASSERT_EQ(runGame("--headless --frames 30 --data-dir '" + played + "'").code, 0);  // the launch is saved
    fs::copy(played, copy);
    ASSERT_EQ(runGame("--headless --frames 60 --seed 2 --record '" + file + "' --data-dir '" + played + "'").code, 0);

    const Outcome fresh = runGame("--replay '" + file + "'", "TMPDIR=/no/such/folder");
    EXPECT_EQ(fresh.code, 2);
    ASSERT_EQ(fresh.errors.size(), 1u) << joined(fresh.errors);
    EXPECT_NE(fresh.errors[0].find("started on another profile"), std::string::npos) << fresh.errors[0];

    const Outcome same = runGame("--replay '" + file + "' --data-dir '" + copy + "'");
    EXPECT_EQ(same.code, 0) << joined(same.errors);
    EXPECT_TRUE(same.errors.empty()) << joined(same.errors);

    const std::string freshFile = dir.file("fresh.txt");
    ASSERT_EQ(runGame("--headless --frames 60 --seed 2 --record '" + freshFile + "' --data-dir '" + dir.file("new") + "'").code, 0);
    const Outcome noTmp = runGame("--replay '" + freshFile + "'", "TMPDIR=/no/such/folder");
    EXPECT_EQ(noTmp.code, 0) << joined(noTmp.errors);
    constexpr const char* kMade = "replaying into the new profile folder ";
    for (const std::string& line : noTmp.errors) {
        if (const size_t at = line.find(kMade); at != std::string::npos) {
            const fs::path made = line.substr(at + std::strlen(kMade));
            EXPECT_EQ(made.parent_path(), "/tmp");
            fs::remove_all(made);
        }
    }
}

}  // namespace
