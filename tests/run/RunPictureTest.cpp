// Draws a run in progress, its pause and game-over overlays, and checks that they show.
// With RUNNER_SCREENSHOT_DIR set, the pictures are also written there for a person to look at.
#include <cstdlib>

#include "platform/sdl/OffscreenCanvas.h"
#include "tests/run/RunFixture.h"
#include "ui/run/GameOver.h"
#include "ui/run/PauseLayer.h"
#include "engine/render/LabelAtlas.h"
#include "profile/User.h"
#include "run/CollisionBoxes.h"
#include "ui/run/JieSuan.h"

namespace {

void keep(const eng::OffscreenCanvas& canvas, const char* name) {
    if (const char* dir = std::getenv("RUNNER_SCREENSHOT_DIR")) canvas.savePng(std::string(dir) + "/" + name);
}

bool differs(eng::Color4B a, eng::Color4B b) { return a.r != b.r || a.g != b.g || a.b != b.b; }

}  // namespace

TEST_F(RunFixture, RunPauseAndGameOverAreDrawn) {
    startRun("pit");
    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    driver.runFrames(60);
    canvas.renderRunningScene();
    keep(canvas, "run.png");
    // The hero stands out against the sky at its own position.
    const eng::Vec2 hero = run->getHero()->getPosition();
    const eng::Color4B atHero = canvas.pixelAt(hero);
    const eng::Color4B sky = canvas.pixelAt(eng::Vec2(hero.x, 470));
    EXPECT_TRUE(differs(atHero, sky));

    driver.tap(buttonPosition(InfiniteLayer::kPauseButtonTag));
    driver.runFrames(1);
    ASSERT_TRUE(run->getHud()->getPauseLayer()->isVisible());
    canvas.renderRunningScene();
    keep(canvas, "pause.png");
    EXPECT_TRUE(differs(canvas.pixelAt(eng::Vec2(400, 240)), atHero));

    global()->setPause(false);
    run->getHud()->getPauseLayer()->setVisible(false);
    for (int i = 0; i < 600 && !run->getGameOver()->isVisible(); ++i) driver.runFrames(1);
    ASSERT_TRUE(run->getGameOver()->isVisible());
    canvas.renderRunningScene();
    keep(canvas, "gameover.png");
}

TEST_F(RunFixture, ResultsScreenIsDrawnWithItsCounters) {
    startRun("flat");
    global()->user->setCurrentLuli(2345);
    JieSuan* results = showResults(1000, 800, 80);
    ASSERT_NE(results, nullptr);
    driver.runFrames(120);  // the counters have finished; the gift bag may not have popped yet
    eng::OffscreenCanvas canvas;
    canvas.renderRunningScene();
    keep(canvas, "results.png");
    EXPECT_EQ(results->getTotalLabel()->getString(), "1410");
    EXPECT_TRUE(differs(canvas.pixelAt(eng::Vec2(400, 240)), eng::Color4B{0, 0, 0, 255}));
}

TEST_F(RunFixture, ShowBoxesOutlinesWhatThePassesTest) {
    CollisionBoxes::setEnabled(true);
    startRun("flat");
    CollisionBoxes::setEnabled(false);
    driver.runFrames(30);
    eng::OffscreenCanvas canvas;
    canvas.renderRunningScene();
    keep(canvas, "boxes.png");
    // The hero's body box is outlined in cyan along its left edge.
    const eng::Rect body = run->getHero()->getRect(GameScene::kHeroSize, GameScene::kHeroSize);
    const eng::Color4B edge = canvas.pixelAt(eng::Vec2(body.getMinX() + 1, body.getMidY()));
    EXPECT_EQ(edge.r, 0);
    EXPECT_EQ(edge.g, 255);
    EXPECT_EQ(edge.b, 255);
}
