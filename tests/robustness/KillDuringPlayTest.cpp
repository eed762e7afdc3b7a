// The game killed outright at random moments of autopilot play, again and again on one profile.
// While it plays, coins are added now and then and the game's own save is asked for, as a
// purchase does, so saves land all through play. After each kill the profile on disk must load
// without being set aside, and be no older than the last save that had completed.
// Each kill waits for a number of completed saves (none: a kill during start-up), then for a
// random moment of a few frames, so the kills land in and around saves whatever the machine's
// speed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "start/AppDelegate.h"
#include "cli/Autopilot.h"
#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessDriver.h"
#include "profile/ProfileStore.h"
#include "profile/User.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using testsupport::LogCapture;
using testsupport::TempDir;

constexpr int kKills = 100;
constexpr int kMostSavesBeforeAKill = 3;
// After the saves waited for, the kill comes within about this long: a few frames' time, so it
// may cut the next save short.
constexpr int kLongestWaitAfterSavesUs = 30000;
constexpr int kMostFramesBetweenSaves = 20;
constexpr unsigned kSeed = 12345;

/// Coins in the profile file at `path` as the game reads them; -1 when the key is missing.
int savedCoins(const std::string& path) {
    eng::SettingsStore store;
    store.open(path);
    return store.getIntegerForKey(ProfileStore::kGoldenNumber, -1);
}

/// The child: plays without end; every few frames adds a coin and asks for a save. After each
/// frame in which the file changed (a save completed), it sends the saved coin count to `out`.
[[noreturn]] void playAndReport(const std::string& dataDir, const std::string& profile, unsigned seed, int out) {
    eng::setLogSink([](const std::string&) {});
    eng::Director::reset();
    eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
    eng::FileUtils::getInstance().setWritablePath(dataDir);
    eng::SettingsStore::getInstance().open(profile);
    eng::TextureCache::getInstance().setDecodeInline(true);  // no decoder thread in a forked child
    eng::Clock::useVirtual(std::time_t(seed));
    eng::HeadlessDriver driver;
    Autopilot pilot(Autopilot::Options{}, driver, nullptr);
    pilot.start();
    AppDelegate app;
    app.applicationDidFinishLaunching();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> framesToSave(1, kMostFramesBetweenSaves);
    std::string last = testsupport::readFile(profile);
    for (int untilSave = framesToSave(random);; --untilSave) {
        if (untilSave == 0) {
            // Whichever screen is up saves on its own event; the loading and results screens save nothing.
            GameGlobal::getInstance()->user->goldenNumber += 1;
            eng::NotificationCenter::getInstance().postNotification(EventName::kSaveJS);
            eng::NotificationCenter::getInstance().postNotification(EventName::kSaveUserData);
            untilSave = framesToSave(random);
        }
        driver.runFrames(1);
        std::string now = testsupport::readFile(profile);
        if (now == last) continue;
        last = std::move(now);
        const int32_t coins = savedCoins(profile);
        if (::write(out, &coins, sizeof coins) != static_cast<ssize_t>(sizeof coins)) _exit(1);
    }
}

TEST(KillDuringPlay, ProfileOnDiskIsWholeAndNoOlderThanTheLastCompletedSave) {
    TempDir data;
    const std::string profile = data.file(eng::SettingsStore::kFileName);
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> savesBeforeKill(0, kMostSavesBeforeAKill);
    std::uniform_int_distribution<int> waitAfterSavesUs(0, kLongestWaitAfterSavesUs);
    int lastSavedCoins = -1;  // coins of the newest save any child completed and reported
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            playAndReport(data.path.string(), profile, kSeed + static_cast<unsigned>(kill), pipeFds[1]);
        }
        close(pipeFds[1]);
        int32_t coins = 0;
        for (int saves = savesBeforeKill(random); saves > 0; --saves) {
            // Blocks until the child reports a completed save; it only ends by being killed.
            ASSERT_EQ(::read(pipeFds[0], &coins, sizeof coins), static_cast<ssize_t>(sizeof coins))
                << "the game stopped by itself";
            lastSavedCoins = coins;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(waitAfterSavesUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself";
        while (::read(pipeFds[0], &coins, sizeof coins) == static_cast<ssize_t>(sizeof coins)) lastSavedCoins = coins;
        close(pipeFds[0]);

        LogCapture log;
        const int onDisk = savedCoins(profile);
        ASSERT_TRUE(log.lines.empty()) << "the profile could not be read: " << log.lines[0];
        // A save may also have completed in the frame the kill cut short: newer is fine.
        EXPECT_GE(onDisk, lastSavedCoins) << "the profile went back to an older save";
    }
}

}  // namespace
