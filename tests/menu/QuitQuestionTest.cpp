// The quit question drawn in the game, asked by the back key over the main menu, in each
// language. With RUNNER_SCREENSHOT_DIR set, each picture is also written there as PNG.
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Language.h"
#include "engine/app/SceneDialogHost.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/QuestionLayer.h"
#include "platform/headless/HeadlessDialogHost.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "tests/menu/MenuFixture.h"

namespace {

class QuitQuestionTest : public MenuFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Language::apply(GetParam());
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        MenuFixture::SetUp();
        eng::Platform::setDialogHost(host);
        saveKeys({{"goldenNumber", 1234}});
        openMenu();
    }
    void TearDown() override {
        eng::Platform::setDialogHost(std::make_shared<eng::HeadlessDialogHost>());
        MenuFixture::TearDown();
        eng::FileUtils::getInstance().setOverlays({});
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    }

    void pressBack() {
        driver.keyPress(eng::KeyCode::Back);
    driver.keyRelease(eng::KeyCode::Back);
        driver.runFrames(2);
    }

    std::shared_ptr<eng::SceneDialogHost> host = std::make_shared<eng::SceneDialogHost>();
};

TEST_P(QuitQuestionTest, TheBackKeyAsksInTheGameAndTheLoopGoesOn) {
    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    canvas.renderRunningScene();
    const eng::Vec2 middle(400, 240), corner(20, 20);
    const eng::Color4B menuPixel = canvas.pixelAt(middle), menuCorner = canvas.pixelAt(corner);

    pressBack();
    eng::QuestionLayer* question = host->open();
    ASSERT_NE(question, nullptr);
    const uint64_t frames = eng::Director::getInstance().getTotalFrames();
    driver.runFrames(10);  // open, the game still steps
    EXPECT_EQ(eng::Director::getInstance().getTotalFrames(), frames + 10);
    canvas.renderRunningScene();
    if (const char* dir = std::getenv("RUNNER_SCREENSHOT_DIR")) {
        EXPECT_TRUE(canvas.savePng(std::string(dir) + "/" + GetParam() + "_quit_question.png"));
    }
    EXPECT_FALSE(canvas.pixelAt(middle) == menuPixel);  // the panel is drawn over the menu...
    const eng::Color4B dimmed = canvas.pixelAt(corner);  // ...which is dimmed around it
    EXPECT_LT(int(dimmed.r) + dimmed.g + dimmed.b, int(menuCorner.r) + menuCorner.g + menuCorner.b);

    // Nothing under the question can be pressed or focused, the start button least of all.
    const auto reachable = eng::MenuFocus::reachableItems();
    ASSERT_EQ(reachable.size(), 2u);
    for (eng::MenuItem* item : reachable) EXPECT_EQ(item->getParent()->getParent()->getParent(), question);
    tapNode(button(MainScene::kStartTag));
    EXPECT_EQ(eng::Director::getInstance().getRunningScene()->getChildren().front(), menu);
    EXPECT_EQ(host->open(), question);
}

TEST_P(QuitQuestionTest, BackOrStayKeepsPlayingAndQuitEnds) {
    pressBack();
    ASSERT_NE(host->open(), nullptr);
    pressBack();  // back again answers "stay"
    EXPECT_EQ(host->open(), nullptr);
    EXPECT_FALSE(eng::Director::getInstance().isEndRequested());
    EXPECT_TRUE(menu->isTouchOpen());

    pressBack();
    ASSERT_NE(host->open(), nullptr);
    tapNode(host->open()->button(eng::QuestionLayer::kCancelTag));
    EXPECT_EQ(host->open(), nullptr);
    EXPECT_FALSE(eng::Director::getInstance().isEndRequested());

    // By keys alone: the focus reaches the quit button and presses it.
    pressBack();
    ASSERT_NE(host->open(), nullptr);
    eng::MenuItem* quit = host->open()->button(eng::QuestionLayer::kConfirmTag);
    for (int i = 0; i < 4 && eng::Director::getInstance().getMenuFocus().getFocused() != quit; ++i) {
        driver.keyPress(eng::KeyCode::Right);
        driver.keyRelease(eng::KeyCode::Right);
        driver.runFrames(1);
    }
    ASSERT_EQ(eng::Director::getInstance().getMenuFocus().getFocused(), quit);
    driver.keyPress(eng::KeyCode::Enter);
    driver.keyRelease(eng::KeyCode::Enter);
    driver.runFrames(2);
    EXPECT_TRUE(eng::Director::getInstance().isEndRequested());
    // Saved before asking: the coins are in the file.
    EXPECT_EQ(savedInt(ProfileStore::kGoldenNumber), 1234);
}

INSTANTIATE_TEST_SUITE_P(Languages, QuitQuestionTest, ::testing::Values("zh", "en"));

}  // namespace
