// Many autopilot runs in one process: memory must not creep from run to run. The leak checker
// of the sanitizer build looks at whatever is left when the process exits.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <string>

#include "start/AppDelegate.h"
#include "cli/Autopilot.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's freed-memory quarantine grows resident memory by design: there only the leak
// checker at exit judges the runs.
constexpr int kRuns = 200;
constexpr bool kMeasureMemory = false;
#else
constexpr int kRuns = 500;
constexpr bool kMeasureMemory = true;
#endif
// Memory grows while caches fill (about 250 runs of the seeded session), then stays put to
// run 600 at least; a leak would keep growing, so growth is measured from there on.
constexpr int kWarmRuns = kRuns / 2;
constexpr double kAllowedGrowth = 0.05;
constexpr int kFramesPerCheck = 60;
constexpr long kSeed = 1;
// Every run starts at the same chaser speed, so a run played through lasts minutes: the bot lets
// go after a few seconds and the hero dies soon after, as a quitting player's would.
constexpr double kPlayedSeconds = 3;
constexpr auto kWallClockLimit = std::chrono::seconds(280);  // under the test runner's 300 s

/// Resident anonymous memory of this process (heap, stacks, private mappings), in bytes. File
/// pages are left out: on a machine short of memory the kernel drops and reloads them at will,
/// which moved the whole resident figure by more than the growth allowed.
long anonymousResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kilobytes = 0;
    while (status >> key) {
        if (key == "RssAnon:") {
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

TEST(Soak, AutopilotRunsKeepResidentMemoryFlat) {
    // One allocator arena for every thread: the decoder thread's own arena would otherwise make
    // resident memory depend on thread timing rather than on what the game holds.
    mallopt(M_ARENA_MAX, 1);
    // A seeded session with images decoded in step: the same runs, and the same memory, every time.
    eng::Clock::useVirtual(std::time_t(kSeed));
    eng::TextureCache::getInstance().setDecodeInline(true);
    testsupport::TempDir data;
    eng::Director::reset();
    eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
    eng::FileUtils::getInstance().setWritablePath(data.path.string());
    eng::SettingsStore::getInstance().open(data.file(eng::SettingsStore::kFileName));
    // Lines are dropped, not kept: a growing capture would be counted as the game's memory.
    eng::setLogSink([](const std::string&) {});

    eng::HeadlessDriver driver;
    Autopilot pilot(Autopilot::Options{kRuns, 0, kPlayedSeconds}, driver, nullptr);
    pilot.start();
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const auto deadline = std::chrono::steady_clock::now() + kWallClockLimit;
    long warm = 0;
    while (pilot.getRuns().size() < static_cast<size_t>(kRuns) && std::chrono::steady_clock::now() < deadline) {
        driver.runFrames(kFramesPerCheck);
        if (warm == 0 && pilot.getRuns().size() >= static_cast<size_t>(kWarmRuns)) warm = anonymousResidentBytes();
    }
    ASSERT_EQ(pilot.getRuns().size(), static_cast<size_t>(kRuns)) << "the runs did not finish in time";
    if (kMeasureMemory) {
        const long last = anonymousResidentBytes();
        EXPECT_LE(static_cast<double>(last), static_cast<double>(warm) * (1 + kAllowedGrowth))
            << "anonymous resident memory after run " << kWarmRuns << ": " << warm << " bytes, after run " << kRuns << ": "
            << last << " bytes";
    }
    eng::Director::reset();
    eng::FileUtils::getInstance().setWritablePath("");
    eng::TextureCache::getInstance().setDecodeInline(false);
    eng::Clock::useWallClock();
    eng::setLogSink({});
}

}  // namespace
