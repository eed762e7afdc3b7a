// The game with its asset folder empty: every image, atlas, font, map, armature and sound is
// missing at once. Each screen is still built, with the missing nodes absent, the loading
// screen still hands over to the menu, and nothing is logged again while frames run on.
#include <gtest/gtest.h>

#include <string>

#include "start/AppDelegate.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessDriver.h"
#include "run/GameScene.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using testsupport::TempDir;

constexpr int kSettleFrames = 60;   // scene transitions and first updates
constexpr int kQuietFrames = 180;
constexpr int kLoadingQuietFrom = 5;     // the atlases have failed by then
constexpr int kLoadingQuietFrames = 40;  // and the menu follows a second after
constexpr int kMaxLoadingFrames = 600;

/// Counts every log line while alive; restores stderr afterwards.
class CountingLog {
public:
    CountingLog() { eng::setLogSink([this](const std::string&) { ++lines; }); }
    ~CountingLog() { eng::setLogSink({}); }
    CountingLog(const CountingLog&) = delete;
    CountingLog& operator=(const CountingLog&) = delete;

    size_t lines = 0;
};

TEST(MissingAssets, LoadingLeadsToTheMenuAndARunIsBuiltAndNothingIsLoggedPerFrame) {
    TempDir emptyAssets, data;
    eng::Director::reset();
    eng::FileUtils::getInstance().setAssetRoot(emptyAssets.path.string());
    eng::FileUtils::getInstance().setWritablePath(data.path.string());
    eng::SettingsStore::getInstance().open(data.file(eng::SettingsStore::kFileName));
    eng::TextureCache::getInstance().setDecodeInline(true);
    CountingLog log;
    eng::HeadlessDriver driver;

    // Failed atlases count as loaded, so the loading screen hands over to the menu by itself
    // (a second after its bar is full); then a run is opened.
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    eng::Scene* loading = eng::Director::getInstance().getRunningScene();
    const auto quietWhileRunning = [&](const char* screen) {
        driver.runFrames(kSettleFrames);
        const size_t before = log.lines;
        driver.runFrames(kQuietFrames);
        EXPECT_EQ(log.lines, before) << screen << ": lines logged while frames ran on";
    };
    // The loading screen is up for about a second: a shorter quiet stretch inside it.
    driver.runFrames(kLoadingQuietFrom);
    const size_t beforeLoadingQuiet = log.lines;
    driver.runFrames(kLoadingQuietFrames);
    EXPECT_EQ(log.lines, beforeLoadingQuiet) << "loading screen: lines logged while frames ran on";
    for (int i = 0; i < kMaxLoadingFrames && eng::Director::getInstance().getRunningScene() == loading; ++i)
        driver.runFrames(1);
    ASSERT_NE(eng::Director::getInstance().getRunningScene(), loading) << "the menu did not come up";
    quietWhileRunning("menu");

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
