/*
 * Plays short runs of a level through simulated frames and taps, then checks what the scene, its
 * hero and the shared game state report. Each test calls startRun with a level name before it uses
 * `run`, and from then on moves time only with driver.runFrames. Taps aim at positions taken from
 * the live nodes, so the buttons are exercised through the same touch path as in play.
 */
#include "actors/BaseChase.h"
#include "actors/BaseHero.h"
#include "engine/storage/SettingsStore.h"
#include "profile/User.h"
#include "tests/run/RunFixture.h"
#include "ui/run/GameOver.h"

namespace {
constexpr int kPitSegment = 1;     // the fixture level: flat, pit, flat
constexpr float kPitLeft = 300;    // the pit spans 300..500 of its segment
}  // namespace

TEST_F(RunFixture, HeroLandsAndRunsWhileTheWorldScrolls) {
    startRun("flat");
    ASSERT_NE(run->getHero(), nullptr);
    ASSERT_EQ(run->getSegments().size(), 2u);
    driver.runFrames(120);

    BaseHero* hero = run->getHero();
    EXPECT_EQ(hero->getCurrentState(), BaseHero::RUN);
    EXPECT_FALSE(hero->getSiWang());
    // The first segment has scrolled past the left edge and moved behind the second.
    const MyTiledMap* first = run->getSegments().at(0);
    const MyTiledMap* second = run->getSegments().at(1);
    EXPECT_FLOAT_EQ(first->getPositionX(), second->getPositionX() + second->getContentSize().width);
    EXPECT_GT(global()->user->getCurrentLuli(), 100);
    // It drifts right towards the middle of the screen, ahead of the chaser.
    EXPECT_GT(hero->getPositionX(), run->getChaser()->getPositionX());
}

TEST_F(RunFixture, FallingIntoAPitShowsTheGameOverScreen) {
    startRun("pit");
    // Stepping one frame at a time stops at the first frame that shows the screen. The cap of 600
    // frames turns a run that never ends into a failed expectation instead of an endless loop.
    for (int i = 0; i < 600 && !run->getGameOver()->isVisible(); ++i) driver.runFrames(1);
    EXPECT_TRUE(run->getGameOver()->isVisible());
    EXPECT_TRUE(run->getHero()->getSiWang());
    EXPECT_FALSE(global()->isCounting);
}

TEST_F(RunFixture, AJumpClearsThePit) {
    startRun("pit");
    const eng::Vec2 jump = buttonPosition(InfiniteLayer::kJumpButtonTag);
    bool jumped = false;
    for (int i = 0; i < 300; ++i) {  // the ring brings the pit back after 2400 units
        const MyTiledMap* pit = run->getSegments().at(kPitSegment);
        // kPitLeft counts from the segment's own left edge, so the segment's position is added: a
        // segment at x = 100 has its pit edge at 400.
        const float edge = pit->getPositionX() + kPitLeft;
        // With the edge at 400, the tap comes once the hero is past x = 370. `jumped` limits it to
        // a single tap, which the jump count of 1 below depends on.
        if (!jumped && edge - run->getHero()->getPositionX() < 30) {
            driver.tap(jump);
            jumped = true;
        }
        driver.runFrames(1);
    }
    EXPECT_TRUE(jumped);
    EXPECT_FALSE(run->getGameOver()->isVisible());
    EXPECT_FALSE(run->getHero()->getSiWang());
    EXPECT_EQ(run->getHud()->getJumpCount(), 1);
}

TEST_F(RunFixture, ReviveFliesOnWithADash) {
    startRun("pit");
    for (int i = 0; i < 600 && !run->getGameOver()->isVisible(); ++i) driver.runFrames(1);
    ASSERT_TRUE(run->getGameOver()->isVisible());

    eng::Node* panelMenu = nullptr;
    for (eng::Node* child : run->getGameOver()->getChildren()) {
        if (eng::Node* menu = child->getChildByTag(GameOver::kMenuTag)) panelMenu = menu;
    }
    ASSERT_NE(panelMenu, nullptr);
    eng::Node* revive = panelMenu->getChildByTag(GameOver::kReviveTag);
    ASSERT_NE(revive, nullptr);
    // The anchor is in the button's own coordinates, while a tap needs world coordinates.
    driver.tap(revive->convertToWorldSpace(revive->getAnchorPointInPoints()));
    driver.runFrames(2);

    EXPECT_FALSE(run->getGameOver()->isVisible());
    EXPECT_FALSE(run->getHero()->getSiWang());
    EXPECT_TRUE(run->getHero()->getAddSpeed());
    EXPECT_TRUE(global()->isCounting);
    EXPECT_FALSE(global()->getPause());
}

TEST_F(RunFixture, SettlingShowsTheResultsAndKeepsTheNewBestScore) {
    startRun("flat");
    driver.runFrames(90);  // long enough to take the fixture's coin
    // Read before the run ends, because the stored scores are compared with it after settling.
    const int shown = run->getHud()->getSroce();
    ASSERT_GT(shown, 0);
    // With the old best at 0, a positive score must replace it.
    global()->user->setLsSroce(0);
    global()->roleInfo.setCurrentLevl(1);
    run->getHero()->setPositionY(-1);  // off the bottom of the screen
    driver.runFrames(2);
    ASSERT_TRUE(run->getGameOver()->isVisible());

    eng::Node* close = nullptr;
    for (eng::Node* child : run->getGameOver()->getChildren()) {
        if (eng::Node* menu = child->getChildByTag(GameOver::kMenuTag)) close = menu->getChildByTag(GameOver::kCloseTag);
    }
    ASSERT_NE(close, nullptr);
    // Kept only to compare addresses; it is not dereferenced after the tap, which may release the
    // scene.
    eng::Scene* runScene = eng::Director::getInstance().getRunningScene();
    driver.tap(close->convertToWorldSpace(close->getAnchorPointInPoints()));
    driver.runFrames(2);

    EXPECT_NE(eng::Director::getInstance().getRunningScene(), runScene);
    EXPECT_EQ(global()->user->getCurrentSroce(), shown);
    EXPECT_EQ(global()->user->getLsSroce(), shown);
    EXPECT_EQ(eng::SettingsStore::getInstance().getIntegerForKey("LsScore"), shown);
    run = nullptr;  // released with its scene
}
