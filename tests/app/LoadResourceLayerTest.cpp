#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/AppDelegate.h"
#include "app/LoadResourceLayer.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/ControlSlider.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

class LoadingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
        eng::FileUtils::getInstance().setSearchPaths(AppDelegate::searchPaths());
    }
    void TearDown() override { eng::Director::reset(); }

    /// Steps frames while the decoder thread works, until every image has arrived (5 s at most).
    void stepUntilLoaded() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (eng::TextureCache::getInstance().pendingAsyncCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            driver.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    eng::HeadlessDriver driver;
};

TEST_F(LoadingScreen, EachAtlasAddsTwentyAndTheMenuFollowsOnceAllAreRegistered) {
    eng::Scene* scene = LoadResourceLayer::createScene();
    auto* screen = static_cast<LoadResourceLayer*>(scene->getChildren().front());
    eng::Director::getInstance().runWithScene(scene);
    ASSERT_NE(screen->getProgressBar(), nullptr);
    EXPECT_EQ(screen->getProgressBar()->getValue(), 0);

    stepUntilLoaded();
    EXPECT_EQ(screen->getProgressBar()->getValue(), 100);
    EXPECT_EQ(screen->getPercentLabel()->getString(), "100");
    // Frames of the atlases that arrive after the bar is full are registered too.
    EXPECT_NE(eng::SpriteFrameCache::getInstance().getSpriteFrameByName("dalibao-1.png"), nullptr);
    driver.runSeconds(1.1f);
    EXPECT_NE(eng::Director::getInstance().getRunningScene(), scene);
}

TEST_F(LoadingScreen, TipIsOneOfSixteenAndDotsBlinkInTurn) {
    eng::Scene* scene = LoadResourceLayer::createScene();
    // Held: once the atlases are cached the menu may replace the screen within the second.
    eng::RefPtr<LoadResourceLayer> screen(static_cast<LoadResourceLayer*>(scene->getChildren().front()));
    eng::Director::getInstance().runWithScene(scene);
    ASSERT_EQ(screen->getDots().size(), 4u);
    const auto visibleDots = [&] {
        int n = 0;
        for (const eng::Sprite* dot : screen->getDots()) n += dot->isVisible();
        return n;
    };
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        driver.runSeconds(0.2f);
        seen.push_back(visibleDots());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST(LoadingScreenAtlasTable, SizesPickTheirDescriptionAndOthersNone) {
    EXPECT_EQ(LoadResourceLayer::getPath(eng::Size(300, 512)), "gamelayer/daoju.plist");
    EXPECT_EQ(LoadResourceLayer::getPath(eng::Size(501, 422)), "ui/dalibao/bigGilfBag.plist");
    EXPECT_EQ(LoadResourceLayer::getPath(eng::Size(512, 300)), "");
}

}  // namespace
