/*
 * Starts the real game binary through a shell and judges it from outside, by its exit code, its
 * error lines and the folders it leaves. Each test gets its own temporary folder holding a home
 * and a temporary directory, and runRunner points the game at them, so the profile of whoever runs
 * the tests stays out of it. The tests then vary the environment and arguments to cover a missing
 * display, the choice of profile folder, and folders that cannot be used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/StorageTestSupport.h"
#include "tests/support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::vector<std::string> errorLines;  // what it wrote to its error output
};

/// Runs the game binary with HOME in `home`, the temporary folder in `tmp` and then the
/// environment as the shell commands `env` leave it; its output is dropped, its error output kept.
Outcome runRunner(const std::string& env, const std::string& args, const fs::path& home, const fs::path& tmp) {
    // The defaults come first so that env can undo them, as "unset HOME;" does. A non-empty env
    // must end in a semicolon, because exec follows it directly. The order of the redirections
    // matters: error output is joined to the captured stream before standard output is dropped,
    // and the other way round both would be lost.
    const std::string command = "unset RUNNER_DATA_DIR XDG_DATA_HOME; export SDL_AUDIODRIVER=dummy HOME='" +
                                home.string() + "' TMPDIR='" + tmp.string() + "'; " + env + " exec '" + RUNNER_BINARY +
                                "' " + args + " 2>&1 >/dev/null";
    testsupport::CommandOutcome ran = testsupport::runCommand(command);
    return {ran.code, std::move(ran.lines)};
}

class RunnerStart : public ::testing::Test {
protected:
    // Only the two parent folders are made. The player's profile is not, so finding it later
    // proves that the game created it.
    void SetUp() override {
        fs::create_directories(home());
        fs::create_directories(tmp());
    }
    fs::path home() const { return dir.path / "home"; }
    fs::path tmp() const { return dir.path / "tmp"; }
    // Where the game keeps its profile when neither an option nor the environment names another
    // folder.
    fs::path playersProfile() const { return home() / ".local/share/runner"; }
    Outcome run(const std::string& env, const std::string& args) const { return runRunner(env, args, home(), tmp()); }

    testsupport::TempDir dir;
};

TEST_F(RunnerStart, WithoutADisplayEveryInvocationPlaysHeadlessOrSaysHowInOneLine) {
    // SDL_VIDEODRIVER is cleared too, since naming a driver counts as a choice. A case's own env
    // runs after this and can set one again.
    const std::string noDisplay = "unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER;";
    const std::string shot = " --screenshot '" + (dir.path / "shot.png").string() + "'";
    // Without a display a person cannot play, which gives code 1, while a bot goes on headless
    // with code 0 and one line saying so. The case with DISPLAY=:97 needs a machine where no such
    // display is running.
    const struct {
        const char* env;  // besides noDisplay
        std::string args;
        int code;
        const char* line;  // the one error line must hold this; nullptr: not looked at
    } cases[] = {
        {"", "", 1, "no display (DISPLAY and WAYLAND_DISPLAY are unset): play with --headless --autoplay"},
        {"", "--lang en --fullscreen", 1, "no display"},
        {"", "--demo sprites", 1, "no display"},
        {"", "--autoplay --demo sprites", 1, "no display"},  // a demo has no bot to play it
        {"export DISPLAY=:97;", "", 1, "the display in DISPLAY cannot be reached"},
        {"", "--autoplay --minutes 1 --seed 1", 0, "no display (DISPLAY and WAYLAND_DISPLAY are unset): playing headless"},
        {"", "--headless --frames 5", 0, nullptr},
        {"", "--demo sprites --frames 3" + shot, 0, nullptr},
        {"export SDL_VIDEODRIVER=dummy;", "--frames 5", 0, nullptr},  // a driver named is a driver chosen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " runner " + c.args);
        const Outcome out = run(noDisplay + " " + c.env, c.args);
        EXPECT_EQ(out.code, c.code);
        // Leaves before the count of lines, so these cases may print any number of them.
        if (!c.line) continue;
        ASSERT_EQ(out.errorLines.size(), 1u);
        EXPECT_NE(out.errorLines[0].find(c.line), std::string::npos) << out.errorLines[0];
    }
}

TEST_F(RunnerStart, ABotPlaysOnATemporaryProfileUnlessOneIsNamed) {
    const std::string headless = "export SDL_VIDEODRIVER=dummy;";
    const std::string play = "--headless --autoplay --minutes 1 --seed 1";
    ASSERT_EQ(run(headless, play).code, 0);
    EXPECT_FALSE(fs::exists(playersProfile())) << "the bot touched the player's profile";
    // The game's TMPDIR is this folder, so an empty one means the profile was removed on exit.
    EXPECT_TRUE(fs::is_empty(tmp())) << "the bot's temporary profile was left behind";

    const fs::path named = dir.path / "bot";
    ASSERT_EQ(run(headless, play + " --data-dir '" + named.string() + "'").code, 0);
    EXPECT_TRUE(fs::exists(named / "settings.xml"));
    // The closing 2 makes this a different folder, bot2. Otherwise the settings.xml saved by the
    // run before would satisfy the check.
    ASSERT_EQ(run(headless + " export RUNNER_DATA_DIR='" + named.string() + "2';", play).code, 0);
    EXPECT_TRUE(fs::exists(named.string() + "2/settings.xml"));
}

TEST_F(RunnerStart, AProfileFolderThatCannotBeUsedExitsTwoInOneLine) {
    const std::string plain = "export SDL_VIDEODRIVER=dummy;";
    const std::string file = dir.write("a-file", "x");
    // Every case must end with code 2, apart from the 1 used for a missing display. The quotes in
    // --data-dir '' make the shell pass an empty argument instead of none.
    const struct {
        const char* what;
        std::string env;
        std::string args;
        const char* line;
    } cases[] = {
        {"an empty --data-dir", plain, "--data-dir ''", "--data-dir: an empty name names no folder"},
        {"a folder that cannot be made", plain, "--data-dir /proc/forbidden", "the profile folder /proc/forbidden cannot be made"},
        {"a file", plain, "--data-dir '" + file + "'", "cannot be made"},
        {"no HOME and no XDG_DATA_HOME", plain + " unset HOME;", "", "no profile folder: HOME is unset"},
        {"no HOME and a relative XDG_DATA_HOME", plain + " unset HOME; export XDG_DATA_HOME=relative;", "", "no profile folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = run(c.env, "--headless --frames 1 " + c.args);
        EXPECT_EQ(out.code, 2);
        ASSERT_EQ(out.errorLines.size(), 1u);
        EXPECT_NE(out.errorLines[0].find(c.line), std::string::npos) << out.errorLines[0];
    }
    // A relative path would resolve against the working folder, which the game inherits from this
    // test.
    EXPECT_FALSE(fs::exists("relative")) << "a relative XDG_DATA_HOME was used from the working folder";
    // The XDG rules: an absolute XDG_DATA_HOME is used, a relative one is not.
    EXPECT_EQ(run(plain + " export XDG_DATA_HOME='" + (dir.path / "xdg").string() + "';", "--headless --frames 1").code, 0);
    EXPECT_TRUE(fs::exists(dir.path / "xdg/runner/settings.xml"));
    EXPECT_EQ(run(plain + " export XDG_DATA_HOME=relative;", "--headless --frames 1").code, 0);
    // HOME is set this time, so ignoring the relative path leads to the default folder instead of
    // an error. The runs before it failed or used another folder, so this file can only come from
    // the last one.
    EXPECT_TRUE(fs::exists(playersProfile() / "settings.xml"));
}

}  // namespace
