// The game with its asset folder empty: every image, atlas, font, map, armature and sound is
// missing at once. Each screen is still built, with the missing nodes absent, and nothing is
// logged again while frames run on.
#include <gtest/gtest.h>

#include <string>

#include "app/AppDelegate.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessDriver.h"
#include "run/GameScene.h"
#include "ui/menu/MainScene.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using testsupport::TempDir;

constexpr int kSettleFrames = 60;   // scene transitions and first updates
constexpr int kQuietFrames = 180;

/// Counts every log line while alive; restores stderr afterwards.
class CountingLog {
public:
    CountingLog() { eng::setLogSink([this](const std::string&) { ++lines; }); }
    ~CountingLog() { eng::setLogSink({}); }
    CountingLog(const CountingLog&) = delete;
    CountingLog& operator=(const CountingLog&) = delete;

    size_t lines = 0;
};

TEST(MissingAssets, LoadingMenuAndRunAreBuiltAndNothingIsLoggedPerFrame) {
    TempDir emptyAssets, data;
    eng::Director::reset();
    eng::FileUtils::getInstance().setAssetRoot(emptyAssets.path.string());
    eng::FileUtils::getInstance().setWritablePath(data.path.string());
    eng::SettingsStore::getInstance().open(data.file(eng::SettingsStore::kFileName));
    eng::TextureCache::getInstance().setDecodeInline(true);
    CountingLog log;
    eng::HeadlessDriver driver;

    // Without atlases the loading bar never fills, so the screen stays: the menu is opened
    // directly, then a run.
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const auto quietWhileRunning = [&](const char* screen) {
        driver.runFrames(kSettleFrames);
        const size_t before = log.lines;
        driver.runFrames(kQuietFrames);
        EXPECT_EQ(log.lines, before) << screen << ": lines logged while frames ran on";
    };
    quietWhileRunning("loading screen");

    eng::Scene* menu = MainScene::createScene();
    ASSERT_NE(menu, nullptr);
    eng::Director::getInstance().replaceScene(menu);
    quietWhileRunning("menu");
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), menu);

    eng::Scene* run = GameScene::createScene();
    ASSERT_NE(run, nullptr);
    eng::Director::getInstance().replaceScene(run);
    quietWhileRunning("run");
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), run);

    eng::Director::reset();
    eng::TextureCache::getInstance().setDecodeInline(false);
    eng::FileUtils::getInstance().setWritablePath("");
}

}  // namespace
