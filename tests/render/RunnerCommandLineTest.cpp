/*
 * Tests the runner's command line from two sides. Some tests parse argument lists in process and
 * compare the fields of the resulting CommandLine; others start the built RUNNER_BINARY through
 * the shell and judge it by its exit status and the PNG it writes. Between them, FrameStepper is
 * fed made-up frame times and its steps are counted. The shell commands put variables in front of
 * the program, so they need a POSIX shell, and they choose SDL's dummy video driver to run without
 * a display.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Language.h"
#include "cli/CommandLine.h"
#include "engine/app/FrameStepper.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SettingsStore.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

CommandLine parse(std::vector<const char*> args, const char* env = nullptr) {
    // The program name goes in at index 0, as in a real argv, so the size passed on counts it too.
    // The vector is taken by value, which lets callers pass entries of a const table.
    args.insert(args.begin(), "runner");
    return CommandLine::parse(int(args.size()), args.data(), env);
}

TEST(RunnerOptions, ParsesEveryOption) {
    const CommandLine c = parse({"--headless", "--frames", "120", "--screenshot", "out.png", "--window", "1280x720",
                                 "--fullscreen", "--seed", "42", "--data-dir", "/tmp/p", "--assets", "a", "--demo",
                                 "labels", "--autoplay", "--lang", "en", "--mute", "--verbose"});
    EXPECT_EQ(c.error, "");
    EXPECT_TRUE(c.headless);
    EXPECT_TRUE(c.mute);
    EXPECT_TRUE(c.verbose);
    EXPECT_TRUE(c.autoplay);
    EXPECT_EQ(c.loop.frames, 120);
    EXPECT_EQ(c.loop.screenshot, "out.png");
    EXPECT_EQ(c.loop.windowWidth, 1280);
    EXPECT_EQ(c.loop.windowHeight, 720);
    EXPECT_TRUE(c.loop.fullscreen);
    EXPECT_EQ(c.seed, 42);
    EXPECT_EQ(c.dataDir, "/tmp/p");
    EXPECT_EQ(c.assetsDir, "a");
    EXPECT_EQ(c.demo, "labels");
    EXPECT_EQ(c.language, "en");
}

TEST(RunnerOptions, AValueMayFollowAnEqualsSignOrComeAsTheNextWord) {
    const CommandLine spaced = parse({"--frames", "120", "--window", "1280x720", "--seed", "42", "--data-dir", "/tmp/p",
                                      "--assets", "a", "--runs", "3", "--record", "r.txt"});
    const CommandLine joined = parse({"--frames=120", "--window=1280x720", "--seed=42", "--data-dir=/tmp/p", "--assets=a",
                                      "--runs=3", "--record=r.txt"});
    // Both spellings go through the same expectations, so neither can drift from the other.
    for (const CommandLine* c : {&spaced, &joined}) {
        EXPECT_EQ(c->error, "");
        EXPECT_EQ(c->loop.frames, 120);
        EXPECT_EQ(c->loop.windowWidth, 1280);
        EXPECT_EQ(c->loop.windowHeight, 720);
        EXPECT_EQ(c->seed, 42);
        EXPECT_EQ(c->dataDir, "/tmp/p");
        EXPECT_EQ(c->assetsDir, "a");
        EXPECT_EQ(c->runs, 3);
        EXPECT_EQ(c->recordFile, "r.txt");
    }
    EXPECT_EQ(parse({"--assets=x=y"}).assetsDir, "x=y");  // only the first '=' splits
    EXPECT_EQ(parse({"--lang=en"}).language, "en");
    EXPECT_TRUE(parse({"--version"}).version);
    EXPECT_EQ(parse({"--fit=letterbox"}).fit, eng::FitMode::Letterbox);
    EXPECT_EQ(parse({"--fit", "exact"}).fit, eng::FitMode::Exact);
    EXPECT_FALSE(parse({}).fit.has_value());  // the remembered fit, or exact
    EXPECT_TRUE(parse({"-h"}).help);
}

TEST(RunnerOptions, DataDirComesFromTheEnvironmentUnlessGiven) {
    EXPECT_EQ(parse({}, "/env/dir").dataDir, "/env/dir");
    EXPECT_EQ(parse({"--data-dir", "/arg"}, "/env/dir").dataDir, "/arg");
    EXPECT_EQ(parse({"--data-dir", ""}, "/env/dir").dataDir, "");  // given, and refused later
    EXPECT_FALSE(parse({}, "").dataDir.has_value());                 // an empty variable is unset
    const CommandLine plain = parse({});
    // A given --frames can't produce -1, since a negative count is rejected, so this default is
    // distinct from any accepted value.
    EXPECT_EQ(plain.loop.frames, -1);
    EXPECT_EQ(plain.loop.windowWidth, 800);
    EXPECT_EQ(plain.loop.windowHeight, 480);
    EXPECT_FALSE(plain.seed.has_value());
    EXPECT_FALSE(plain.language.has_value());
}

TEST(RunnerOptions, RejectsMalformedValues) {
    // Each row is one whole command line. Twenty nines don't fit in 64 bits, so that row covers
    // overflow as opposed to bad syntax. "EN" shows that language codes are matched by case.
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"},           {"--frames", "ten"},      {"--frames", "-1"},   {"--frames", "12x"},
        {"--window", "800"},    {"--window", "0x480"},    {"--window", "x"},    {"--window", "99999x10"},
        {"--seed", "-3"},       {"--screenshot"},         {"--bogus"},          {"--seed", "99999999999999999999"},
        {"--headless=yes"},     {"--seed="},              {"--frames=-1"},      {"--re", "x"},  // ambiguous
        {"--headless", "stray"}, {"--bogus=1"},       {"--fit", "wide"},    {"--fit"},
        {"--lang"},             {"--lang", "fr"},         {"--lang", "EN"},     {"--lang", "../en"},
    };
    for (const auto& args : bad) {
        // The std::string in the middle is needed because two char pointers can't be added. Rows
        // such as {"--frames"} have no second word, hence the size check.
        SCOPED_TRACE(args[0] + std::string(" ") + (args.size() > 1 ? args[1] : ""));
        const CommandLine c = parse(args);
        EXPECT_NE(c.error, "");
        // A mistake must be reported as an error and not pass for a request for help.
        EXPECT_FALSE(c.help);
    }
    EXPECT_TRUE(parse({"--help"}).help);
    // Parsing twice in one process starts afresh each time.
    EXPECT_EQ(parse({"--frames", "7"}).loop.frames, 7);
}

TEST(FrameStepping, DisplaysOfAnyRateGetSixtyStepsASecondAndStallsNoBurst) {
    struct Case {
        const char* name;
        double frameSeconds;
        int frames;
        int minSteps, maxSteps;
    };
    // Each case lasts about one second. At 30 Hz, 30 frames must give 60 steps, so two per frame;
    // at 59.94 Hz, 60 frames last 1.001 s, still short of a 61st step. At 144 Hz the steps don't
    // line up with the frames, so one either way is allowed.
    const Case cases[] = {
        {"60 Hz", 1.0 / 60, 60, 60, 60},
        {"59.94 Hz", 1.0 / 59.94, 60, 60, 60},
        {"30 Hz", 1.0 / 30, 30, 60, 60},
        {"144 Hz", 1.0 / 144, 144, 59, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stepper for each case, so that no leftover time carries over.
        eng::FrameStepper stepper;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            const int n = stepper.advance(c.frameSeconds);
            EXPECT_LE(n, eng::FrameStepper::kMaxStepsPerFrame);
            steps += n;
        }
        EXPECT_GE(steps, c.minSteps);
        EXPECT_LE(steps, c.maxSteps);
    }
    eng::FrameStepper stepper;
    // Two seconds would be worth 120 steps. The cap drops the rest; if it were kept, the next
    // ordinary frame would return more than 1.
    EXPECT_EQ(stepper.advance(2.0), eng::FrameStepper::kMaxStepsPerFrame);  // a 2 s stall
    EXPECT_EQ(stepper.advance(1.0 / 60), 1);                                // and nothing owed after it
}

TEST(RunnerScreenshot, DrawsADemoToAPngWithNoDisplay) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "runner-screenshot-test.png";
    // A picture left by an earlier run would otherwise let a run that wrote nothing pass.
    std::filesystem::remove(out);
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + RUNNER_BINARY +
                                "' --demo sprites --frames 3 --screenshot '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Image image;
    ASSERT_TRUE(eng::Platform::imageDecoder()->decode(bytes, image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 480);
    // The demo's background colour fills the corner.
    EXPECT_EQ(image.rgba[0], 30);
    EXPECT_EQ(image.rgba[1], 50);
    EXPECT_EQ(image.rgba[2], 80);
    std::filesystem::remove(out);
}

TEST(RunnerScreenshot, TheLabelsDemoFollowsTheChosenLanguageAndRemembersNone) {
    const testsupport::TempDir dir;
    const std::string runner = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + RUNNER_BINARY + "'";
    const auto profile = [&](const char* name) { return " --data-dir '" + (dir.path / name).string() + "'"; };
    // On a Chinese system unless a case says otherwise.
    const auto shot = [&](const std::string& args, const std::string& locale = "zh_CN.UTF-8") {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so they are emptied to let LANG
        // decide.
        const std::string system = "LC_ALL= LC_MESSAGES= LANG=" + locale + " ";
        const std::filesystem::path out = dir.path / "shot.png";
        // With the old picture gone, a run that fails returns an empty string here and not the
        // previous shot.
        std::filesystem::remove(out);
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a lambda that returns
        // a value.
        EXPECT_EQ(std::system((system + runner + " --demo labels --frames 2 --screenshot '" + out.string() + "'" + args).c_str()), 0);
        std::ifstream in(out, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The player chose English in one profile (the options screen keeps it so); the game's own
    // --lang holds for its session and leaves the choice as it is.
    std::filesystem::create_directories(dir.path / "en");
    {
        // The inner scope ends the store before the runner is started on the same folder.
        eng::SettingsStore chosen;
        chosen.open((dir.path / "en" / eng::SettingsStore::kFileName).string());
        ASSERT_TRUE(Language::remember("en", chosen));
    }
    ASSERT_EQ(std::system((runner + " --headless --frames 1 --lang zh" + profile("en")).c_str()), 0);
    const std::string remembered = shot(profile("en"));
    // Two failed shots would both be empty and compare equal, so this has to hold before the
    // comparisons mean anything.
    ASSERT_FALSE(remembered.empty());
    // This also runs the "fresh" profile with English. The later shots of that profile follow the
    // system's language, which shows that --lang left nothing behind there.
    EXPECT_EQ(remembered, shot(" --lang en" + profile("fresh")));
    const std::string chinese = shot(" --lang zh" + profile("en"));
    EXPECT_NE(chinese, remembered);
    EXPECT_EQ(chinese, shot(profile("fresh")));  // the system's
    EXPECT_EQ(remembered, shot(profile("fresh"), "en_US.UTF-8"));  // an English system
    EXPECT_EQ(chinese, shot(profile("zh-chosen") + " --lang zh", "en_US.UTF-8"));  // a choice beats the system
    EXPECT_EQ(shot(profile("en")), remembered) << "the demo's --lang was remembered";
}

TEST(RunnerScreenshot, AnUnknownDemoOrOptionFails) {
    const std::string runner = std::string("SDL_VIDEODRIVER=dummy '") + RUNNER_BINARY + "'";
    EXPECT_NE(std::system((runner + " --demo nosuch --headless --frames 1 2>/dev/null").c_str()), 0);
    // Standard error is discarded because the complaint is expected. A runner that can't start
    // would give a non-zero status as well, so the successful run below is what ties these
    // failures to their arguments.
    EXPECT_NE(std::system((runner + " --frames 2>/dev/null").c_str()), 0);
    // A profile of its own: the player's may be locked by a game being played.
    const testsupport::TempDir profile;
    EXPECT_EQ(std::system((runner + " --headless --frames 5 --data-dir '" + profile.path.string() + "'").c_str()), 0);
}

}  // namespace
