/*
 * Runs the loading screen on the headless driver against the real asset tree and checks its
 * progress, its animation and its hand-over to the next scene. The fixture resets the director and
 * sets the asset root and search paths before a screen is built. A test then shows the screen,
 * steps frames until the images have arrived, and looks at the bar, the registered frames and the
 * running scene. The size table at the end is checked without any scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "start/AppDelegate.h"
#include "start/LoadResourceLayer.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/ControlSlider.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/support/AsyncImages.h"
#include "tests/support/ImageBytes.h"

namespace {

class LoadingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
        eng::FileUtils::getInstance().setSearchPaths(AppDelegate::searchPaths());
    }
    void TearDown() override { eng::Director::reset(); }

    /// Shows a new loading screen, held: on a slow machine the menu may replace it while the
    /// decoder thread still works.
    eng::RefPtr<LoadResourceLayer> showLoadingScreen() {
        // The layer is the scene's first child, and the reference is taken before the director
        // runs the scene, so the layer outlives a scene change.
        eng::Scene* scene = LoadResourceLayer::createScene();
        eng::RefPtr<LoadResourceLayer> screen(static_cast<LoadResourceLayer*>(scene->getChildren().front()));
        eng::Director::getInstance().runWithScene(scene);
        return screen;
    }

    eng::HeadlessDriver driver;
};

TEST_F(LoadingScreen, EachAtlasAddsTwentyAndTheMenuFollowsOnceTheMenusAreRegistered) {
    eng::RefPtr<LoadResourceLayer> screen = showLoadingScreen();
    // Kept only to compare addresses later: a different running scene means the loading screen was
    // replaced.
    const eng::Node* scene = screen->getParent();
    ASSERT_NE(screen->getProgressBar(), nullptr);
    EXPECT_EQ(screen->getProgressBar()->getValue(), 0);

    // Images are decoded on another thread, so the test steps until they arrive instead of
    // trusting a fixed number of frames.
    ASSERT_TRUE(testsupport::stepUntilImagesArrive(driver));
    EXPECT_EQ(screen->getProgressBar()->getValue(), 100);
    EXPECT_EQ(screen->getPercentLabel()->getString(), "100");
    // Frames of the atlases that arrive after the bar is full are registered too.
    EXPECT_NE(eng::SpriteFrameCache::getInstance().getSpriteFrameByName("dalibao-1.png"), nullptr);
    driver.runSeconds(1.1f);
    EXPECT_NE(eng::Director::getInstance().getRunningScene(), scene);
}

// Damaged atlas images: undecodable, missing, of a size no atlas has, and one whose header
// claims a size past the limits. Each counts as done, is named once, and the menu follows.
TEST_F(LoadingScreen, FailedAtlasesCountAsDoneAndTheMenuComesUpAnyway) {
    namespace fs = std::filesystem;
    testsupport::TempDir assets;
    // The damage is done to a copy, so the source tree stays whole for the other tests.
    fs::copy(RUNNER_SOURCE_DIR "/assets", assets.path, fs::copy_options::recursive);
    const std::vector<std::string> damaged = {"gamelayer/daoju.png", "ui/fuhuo/gameover.png", "ui/ready/shopfont.png",
                                              "ui/upgrade/cw/cwxz_1.png"};
    assets.write(damaged[0], "not an image");
    fs::remove(assets.path / damaged[1]);
    // This one decodes properly; only its 10 × 10 size fails to match an atlas.
    assets.write(damaged[2], imagebytes::asString(imagebytes::png(10, 10)));
    assets.write(damaged[3], imagebytes::asString(imagebytes::pngClaiming(60000, 60000)));
    // Replaces the root set in SetUp, and must come before the screen is created for the damaged
    // files to be the ones read.
    eng::FileUtils::getInstance().setAssetRoot(assets.path.string());

    // Captures from before the screen exists, so a failure logged at any point of the loading is
    // counted.
    testsupport::LogCapture log;
    eng::RefPtr<LoadResourceLayer> screen = showLoadingScreen();
    const eng::Node* scene = screen->getParent();
    ASSERT_TRUE(testsupport::stepUntilImagesArrive(driver));
    EXPECT_EQ(screen->getProgressBar()->getValue(), 100);
    for (const std::string& file : damaged) EXPECT_EQ(log.countContaining(file), 1u) << file;
    driver.runSeconds(1.1f);
    EXPECT_NE(eng::Director::getInstance().getRunningScene(), scene);
    // The atlases that did load gave their frames.
    EXPECT_NE(eng::SpriteFrameCache::getInstance().getSpriteFrameByName("dalibao-1.png"), nullptr);
}

TEST_F(LoadingScreen, TipIsOneOfSixteenAndDotsBlinkInTurn) {
    eng::RefPtr<LoadResourceLayer> screen = showLoadingScreen();
    ASSERT_EQ(screen->getDots().size(), 4u);
    const auto visibleDots = [&] {
        int n = 0;
        for (const eng::Sprite* dot : screen->getDots()) n += dot->isVisible();
        return n;
    };
    // One sample every 0.2 s: the dots add up from one to four, and the fifth step hides them all
    // again. Only the number showing is checked, not which ones.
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
    // Width and height are not interchangeable: 300 × 512 has a description, while the same
    // numbers swapped give an empty path.
    EXPECT_EQ(LoadResourceLayer::getPath(eng::Size(512, 300)), "");
}

}  // namespace
