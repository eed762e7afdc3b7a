#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/posix/FolderLock.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

/// Runs the game binary with `args` (and the environment settings `env`, "NAME=value ...");
/// returns its exit code and the lines of its standard output (and of its error output when
/// `withErrors`) that start with one of `prefixes`.
int runGame(const std::string& args, std::vector<std::string>& lines,
            const std::vector<std::string>& prefixes = {"run ", "total:", "session end:"}, bool withErrors = false,
            const std::string& env = "") {
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " '" + RUNNER_BINARY + "' " +
                                args + (withErrors ? " 2>&1" : " 2>/dev/null");
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        for (const std::string& p : prefixes)
            if (line.rfind(p, 0) == 0) lines.push_back(line);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Whether `line` is a run summary: "run N: level gkL.xml distance D score S coins C death
/// CAUSE time T s" with a known cause.
bool isRunLine(const std::string& line) {
    int run = 0, level = -1, distance = -1, score = -1, coins = -1, used = 0;
    if (std::sscanf(line.c_str(), "run %d: level gk%d.xml distance %d score %d coins %d death %n", &run, &level,
                    &distance, &score, &coins, &used) != 5 || used == 0)
        return false;
    const size_t timeAt = line.rfind(" time ");
    if (timeAt == std::string::npos || timeAt < size_t(used) || line.size() < 2 || line.substr(line.size() - 2) != " s")
        return false;
    const std::string cause = line.substr(size_t(used), timeAt - size_t(used));
    const bool known = cause == "fell" || cause == "caught" || cause == "enemy" || cause == "time limit";
    return known && run > 0 && level >= 0 && level <= 5 && distance >= 0 && score >= 0 && coins >= 0;
}

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Six minutes take the game from launch through the menu into a run that is cut off while
// played, past the run's periodic save at 300 s.
constexpr const char* kSession = "--autoplay --seed 4 --minutes 6";

TEST(AutoplaySession, ReplayEndsInTheRecordedState) {
    testsupport::TempDir recordDir, replayDir;
    const std::string file = recordDir.file("session.txt");
    std::vector<std::string> recorded, replayed;
    ASSERT_EQ(runGame(std::string("--headless ") + kSession + " --record '" + file + "' --data-dir '" +
                          recordDir.file("profile") + "'",
                      recorded),
              0);
    ASSERT_GE(recorded.size(), 3u);  // the runs, the totals, the end state
    const std::string& lastRun = recorded[recorded.size() - 3];
    EXPECT_NE(lastRun.find("death time limit"), std::string::npos) << lastRun;
    const std::string recordedEnd = recorded.back();
    unsigned long long frame = 0;
    int score = 0, distance = 0, coins = -1;
    ASSERT_EQ(std::sscanf(recordedEnd.c_str(), "session end: frame %llu run score %d distance %d coins %d hero (", &frame,
                          &score, &distance, &coins),
              4)
        << recordedEnd;
    EXPECT_GT(score, 0);
    EXPECT_GT(distance, 0);

    ASSERT_EQ(runGame("--replay '" + file + "' --data-dir '" + replayDir.file("profile") + "'", replayed), 0);
    ASSERT_EQ(replayed.size(), 1u);
    EXPECT_EQ(replayed[0], recordedEnd);  // frame, score, distance, coins, hero position, balance, best

    const std::string savedByRecording = readAll(recordDir.file("profile/settings.xml"));
    EXPECT_NE(savedByRecording.find("key=\"goldenNumber\""), std::string::npos) << "nothing was saved";
    EXPECT_EQ(readAll(replayDir.file("profile/settings.xml")), savedByRecording);
}

TEST(AutoplaySession, SameSeedPlaysTheSameGames) {
    testsupport::TempDir first, second;
    std::vector<std::string> a, b;
    ASSERT_EQ(runGame(std::string("--headless ") + kSession + " --data-dir '" + first.path.string() + "'", a), 0);
    ASSERT_EQ(runGame(std::string("--headless ") + kSession + " --data-dir '" + second.path.string() + "'", b), 0);
    EXPECT_EQ(a, b);
    ASSERT_GE(a.size(), 2u);  // the runs and the totals
    for (size_t i = 0; i + 1 < a.size(); ++i) EXPECT_TRUE(isRunLine(a[i])) << a[i];
    EXPECT_EQ(a.front().rfind("run 1: level gk0.xml ", 0), 0u) << a.front();
    EXPECT_EQ(a.back().rfind("total: runs " + std::to_string(a.size() - 1) + " ", 0), 0u) << a.back();
}

// The diagnostics of a run (the level file's text, the hero's frame events, the companion's
// number) reach the terminal only when asked for; warnings always do.
TEST(AutoplaySession, DiagnosticsShowOnlyWithVerboseOrTheDebugLevel) {
    struct Case {
        const char* flags;
        const char* env;
        bool shown;
    };
    for (const Case& c : {Case{"", "", false}, Case{"--verbose", "", true}, Case{"", "RUNNER_LOG=debug", true},
                          Case{"", "RUNNER_LOG=error", false}}) {
        const testsupport::TempDir profile;
        std::vector<std::string> lines;
        const std::string args = std::string("--headless --autoplay --frames 1200 --seed 3 ") + c.flags +
                                 " --data-dir '" + profile.path.string() + "'";
        ASSERT_EQ(runGame(args, lines, {"selected_role = ", "<?xml", "runner:"}, true, c.env), 0) << c.flags << c.env;
        const bool role = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("selected_role = ", 0) == 0; });
        const bool level = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("<?xml", 0) == 0; });
        EXPECT_EQ(role, c.shown) << c.flags << c.env;
        EXPECT_EQ(level, c.shown) << c.flags << c.env;
    }
    std::vector<std::string> lines;
    const testsupport::TempDir profile;
    runGame("--headless --frames 2 --data-dir '" + profile.path.string() + "'", lines, {"runner: RUNNER_LOG"}, true,
            "RUNNER_LOG=loud");
    EXPECT_EQ(lines.size(), 1u) << "an unknown level is named once";
}

TEST(AutoplaySession, BadReplayFileIsRefusedWithTheReason) {
    testsupport::TempDir dir;
    std::ofstream(dir.file("bad.txt")) << "runner-input 1\nseed 1\n";
    std::vector<std::string> errors;
    EXPECT_EQ(runGame("--replay '" + dir.file("bad.txt") + "'", errors, {"runner: --replay:"}, true), 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no end line"), std::string::npos) << errors[0];
}

// Two games on one profile would each save over the other's progress: the second is refused.
TEST(AutoplaySession, ASecondGameOnTheSameProfileIsRefused) {
    testsupport::TempDir profile;
    std::vector<std::string> lines;
    const std::string args = "--headless --frames 3 --data-dir '" + profile.path.string() + "'";
    {
        eng::FolderLock playing;  // the first game
        std::string message;
        ASSERT_TRUE(playing.acquire(profile.path.string(), message));
        EXPECT_EQ(runGame(args, lines, {"runner:"}, true), 1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("another game is already playing"), std::string::npos) << lines[0];
    }
    lines.clear();
    EXPECT_EQ(runGame(args, lines, {"runner:"}, true), 0);
    EXPECT_TRUE(lines.empty());
}

// A replay is faithful only on the files it was recorded with: one changed level file and it
// is refused, with one line, instead of playing a different game and exiting 0.
TEST(AutoplaySession, AReplayOnChangedGameFilesIsRefused) {
    testsupport::TempDir dir;
    const std::filesystem::path assets = dir.path / "assets";
    std::filesystem::copy(RUNNER_SOURCE_DIR "/assets", assets, std::filesystem::copy_options::recursive);
    const std::string file = dir.file("session.txt");
    const std::string on = " --assets '" + assets.string() + "'";
    std::vector<std::string> lines;
    ASSERT_EQ(runGame("--headless --frames 60 --seed 2 --record '" + file + "' --data-dir '" + dir.file("p1") + "'" + on,
                      lines),
              0);
    const std::string replay = "--replay '" + file + "'" + on;
    lines.clear();
    ASSERT_EQ(runGame(replay + " --data-dir '" + dir.file("p2") + "'", lines, {"runner: --replay:"}, true), 0);
    EXPECT_TRUE(lines.empty()) << lines[0];

    std::ofstream(assets / "map/config/gk0.xml", std::ios::app) << "\n";
    lines.clear();
    EXPECT_EQ(runGame(replay + " --data-dir '" + dir.file("p3") + "'", lines, {"runner"}, true), 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("recorded on other game files"), std::string::npos) << lines[0];
}

// The recording is written as the session goes: a game killed while it plays leaves a file
// that still replays the steps it reached.
TEST(AutoplaySession, ARecordingOfAKilledGameStillReplays) {
    testsupport::TempDir dir;
    const std::string file = dir.file("session.txt");
    const std::string profile = dir.file("p1");
    const char* const argv[] = {RUNNER_BINARY, "--headless", "--autoplay", "--seed", "4", "--minutes", "6", "--record",
                                file.c_str(), "--data-dir", profile.c_str(), nullptr};
    const char* const env[] = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", nullptr};
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execve(RUNNER_BINARY, const_cast<char* const*>(argv), const_cast<char* const*>(env));
        _exit(127);
    }
    // Killed once the file shows a few marks, long before the session would end by itself.
    const auto marks = [&] {
        const std::string text = readAll(file);
        size_t n = 0;
        for (size_t at = text.find("\nreached "); at != std::string::npos; at = text.find("\nreached ", at + 1)) ++n;
        return n;
    };
    int status = 0;
    bool exited = false;
    while (marks() < 3 && !exited) {
        exited = waitpid(game, &status, WNOHANG) == game;
        usleep(10000);
    }
    ASSERT_FALSE(exited) << "the game ended before it was killed";
    kill(game, SIGKILL);
    waitpid(game, &status, 0);

    std::vector<std::string> lines;
    EXPECT_EQ(runGame("--replay '" + file + "' --data-dir '" + dir.file("p2") + "'", lines, {"runner: --replay:", "session end:"},
                      true),
              0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("was cut short"), std::string::npos) << lines[0];
}

}  // namespace
