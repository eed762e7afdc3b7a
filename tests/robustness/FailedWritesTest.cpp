// The game program meeting a full disk and hostile replays: a write that fails is exit 1 with
// one line, never 0 with a file cut short; a replay that cannot be faithful is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/StorageTestSupport.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

/// Runs the game binary with `args` and `env` before it, its output sent to `output`; the lines
/// are those of its error output. The test's own profile folder is not passed on.
testsupport::CommandOutcome runGame(const std::string& args, const std::string& env = "",
                                    const std::string& output = "/dev/null") {
    return testsupport::runCommand("unset RUNNER_DATA_DIR; SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " '" RUNNER_BINARY "' " + args +
                                   " 2>&1 >'" + output + "'");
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
        const testsupport::CommandOutcome out = runGame(c.args, "", c.output);
        EXPECT_EQ(out.code, 1) << joined(out.lines);
        ASSERT_EQ(out.lines.size(), 1u) << joined(out.lines);
        EXPECT_NE(out.lines[0].find(c.line), std::string::npos) << out.lines[0];
    }
}

TEST(HostileReplays, WhatIsNotARecordingFileIsRefusedAtOnce) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir.path.string(), fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const testsupport::CommandOutcome out = runGame("--replay '" + path + "'");
        EXPECT_EQ(out.code, 2);
        ASSERT_EQ(out.lines.size(), 1u) << joined(out.lines);
        EXPECT_NE(out.lines[0].find("cannot be read"), std::string::npos) << out.lines[0];
    }
}

// A session played on a profile with progress ends elsewhere when replayed on a fresh one. The
// recording holds a copy of the profile it started on: a replay into a new folder (made in /tmp
// when TMPDIR names nothing) starts on that copy and ends where the session did; a replay on a
// named folder holding another profile is refused.
TEST(HostileReplays, AReplayStartsOnTheProfileTheSessionStartedOn) {
    TempDir dir;
    const std::string played = dir.file("played"), copy = dir.file("copy"), file = dir.file("session.txt");
    ASSERT_EQ(runGame("--headless --autoplay --runs 1 --seed 1 --data-dir '" + played + "'").code, 0);  // progress
    fs::copy(played, copy);
    const std::string recorded = dir.file("recorded.out"), replayed = dir.file("replayed.out");
    ASSERT_EQ(runGame("--headless --frames 600 --seed 2 --record '" + file + "' --data-dir '" + played + "'", "",
                      recorded)
                  .code,
              0);

    const testsupport::CommandOutcome fresh = runGame("--replay '" + file + "'", "TMPDIR=/no/such/folder", replayed);
    EXPECT_EQ(fresh.code, 0) << joined(fresh.lines);
    const std::string end = testsupport::readFile(recorded);
    EXPECT_NE(end.find("session end:"), std::string::npos) << end;
    EXPECT_EQ(testsupport::readFile(replayed), end);
    constexpr const char* kMade = "replaying into the new profile folder ";
    for (const std::string& line : fresh.lines) {
        if (const size_t at = line.find(kMade); at != std::string::npos) {
            const fs::path made = line.substr(at + std::strlen(kMade));
            EXPECT_EQ(made.parent_path(), "/tmp");
            fs::remove_all(made);
        }
    }

    const testsupport::CommandOutcome other = runGame("--replay '" + file + "' --data-dir '" + dir.file("new") + "'");
    EXPECT_EQ(other.code, 2);
    ASSERT_EQ(other.lines.size(), 1u) << joined(other.lines);
    EXPECT_NE(other.lines[0].find("started on another profile"), std::string::npos) << other.lines[0];

    const testsupport::CommandOutcome same = runGame("--replay '" + file + "' --data-dir '" + copy + "'", "", replayed);
    EXPECT_EQ(same.code, 0) << joined(same.lines);
    EXPECT_TRUE(same.lines.empty()) << joined(same.lines);
    EXPECT_EQ(testsupport::readFile(replayed), end);
}

}  // namespace
