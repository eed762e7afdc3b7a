// The whole game started headlessly on a data folder that works against it: one it may not
// write to, and one whose settings file holds values no session of the game would save.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "start/AppDelegate.h"
#include "app/GameGlobal.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessDriver.h"
#include "profile/PetInfo.h"
#include "profile/ProfileStore.h"
#include "profile/User.h"
#include "run/GameScene.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDir;

constexpr uid_t kNobody = 65534;
constexpr float kMenuDelaySeconds = 1.1f;  // the loading screen lingers this long once full
constexpr float kRunSeconds = 3.0f;

/// Makes a folder read-only for this thread. Root ignores permission bits, so as root the
/// thread's file-system identity is dropped to "nobody" until the guard goes. A thread started
/// meanwhile would keep that identity for good, so the game must start none under the guard.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        if (geteuid() == 0) setfsuid(kNobody);
    }
    ~ReadOnlyFolder() {
        if (geteuid() == 0) setfsuid(0);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    /// Whether creating a file in the folder really fails.
    bool holds() const {
        const fs::path probe = folder_ / "probe";
        const bool created = static_cast<bool>(std::ofstream(probe));
        std::error_code ignored;
        fs::remove(probe, ignored);
        return !created;
    }

private:
    fs::path folder_;
};

/// The game launched as the application does, on a data folder of the test's own.
class GameOnDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
        eng::FileUtils::getInstance().setWritablePath(data.path.string());
        // As the headless game decodes; and so no decoder thread is started under the guard.
        eng::TextureCache::getInstance().setDecodeInline(true);
        settingsPath = data.file(eng::SettingsStore::kFileName);
    }
    void TearDown() override { eng::Director::reset(); }

    /// Opens the store on the folder's settings file and launches: loading screen, then menu.
    void launchToMenu() {
        eng::SettingsStore::getInstance().open(settingsPath);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        eng::Scene* loading = eng::Director::getInstance().getRunningScene();
        driver.runFrames(1);  // decoded inline, every image arrives in the first frame
        EXPECT_EQ(eng::TextureCache::getInstance().pendingAsyncCount(), 0u);
        driver.runSeconds(kMenuDelaySeconds);
        ASSERT_NE(eng::Director::getInstance().getRunningScene(), loading) << "the menu never followed the loading screen";
    }

    /// Replaces the menu with a run and plays it for a few seconds.
    void playARun() {
        eng::Scene* run = GameScene::createScene();
        ASSERT_NE(run, nullptr);
        eng::Director::getInstance().replaceScene(run);
        driver.runSeconds(kRunSeconds);
        EXPECT_EQ(eng::Director::getInstance().getRunningScene(), run);
    }

    TempDir data;
    std::string settingsPath;
    AppDelegate app;
    eng::HeadlessDriver driver;
};

TEST_F(GameOnDataFolder, ReadOnlyFolderPlaysAndLogsEveryFailedSave) {
    std::ofstream(settingsPath) << testsupport::readFile(RUNNER_TEST_DATA "/robustness/settings/played.xml");
    const std::string before = testsupport::readFile(settingsPath);
    ReadOnlyFolder readOnly(data.path);
    if (!readOnly.holds()) GTEST_SKIP() << "this file system lets the test write to a read-only folder";

    LogCapture log;
    launchToMenu();  // marks the launch: a save that must fail
    EXPECT_EQ(log.countContaining(settingsPath), 1u);
    EXPECT_EQ(GameGlobal::getInstance()->user->goldenNumber, 2410);  // the saved profile still loads

    playARun();
    for (auto kind : {ProfileStore::SaveKind::Full, ProfileStore::SaveKind::Results}) {
        const size_t lines = log.countContaining(settingsPath);
        EXPECT_FALSE(GameGlobal::getInstance()->saveProfile(kind));
        EXPECT_EQ(log.countContaining(settingsPath), lines + 1) << "a failed save must say so";
    }
    EXPECT_EQ(testsupport::readFile(settingsPath), before);
}

TEST_F(GameOnDataFolder, ValuesNoSessionSavesStillGiveAMenuARunAndASave) {
    eng::SettingsStore store;
    store.open(settingsPath);
    const std::pair<const char*, int> hostile[] = {
        {"selectedPet_id", 99999}, {"petLevel_0", -7},         {"petLevel_5", 2147483647},
        {"petLevel_13", -1},       {"propNumber_2", -4},       {"propNumber_9", 99999999},
        {"goldenNumber", -100},    {"roleLevel", -3},          {"LsScore", -1},
        {"petLevel_99", 5},        {"propNumber_-1", 3},
    };
    for (const auto& [key, value] : hostile) store.setIntegerForKey(key, value);
    store.setStringForKey("isGet_lb", "maybe");
    ASSERT_TRUE(store.flush());

    launchToMenu();
    const int selected = GameGlobal::getInstance()->user->getSelect_Role();
    EXPECT_GE(selected, 0);
    EXPECT_LT(selected, PetInfo::kPetCount);
    playARun();
    EXPECT_TRUE(GameGlobal::getInstance()->saveProfile(ProfileStore::SaveKind::Full));
}

// A folder where the settings file should be used to abort every launch. Now the game plays on
// a fresh profile kept in memory, says so once, and leaves the folder as it was.
TEST_F(GameOnDataFolder, SettingsPathThatIsAFolderPlaysInMemoryAndLeavesItAlone) {
    data.write(std::string(eng::SettingsStore::kFileName) + "/inside", "kept");
    LogCapture log;
    launchToMenu();
    EXPECT_EQ(log.countContaining(settingsPath), 1u);
    EXPECT_EQ(GameGlobal::getInstance()->user->goldenNumber, ProfileStore::kStartingCoins);
    playARun();
    EXPECT_FALSE(GameGlobal::getInstance()->saveProfile(ProfileStore::SaveKind::Full));
    EXPECT_EQ(log.countContaining(settingsPath), 1u);
    EXPECT_EQ(testsupport::readFile(settingsPath + "/inside"), "kept");
}

}  // namespace
