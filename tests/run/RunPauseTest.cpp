// Pausing and resuming a run: the pause button, the overlay's continue and the 3-2-1 countdown,
// the pause when the player goes away, and the pause the first tomato splash brings with the
// gift bag.
#include "engine/scene/Director.h"
#include "start/AppDelegate.h"
#include "tests/run/RunFixture.h"
#include "ui/menu/BigGilfLayer.h"
#include "ui/run/GameOver.h"
#include "ui/run/PauseLayer.h"
#include "ui/menu/OptionsLayer.h"
#include "engine/ui/CaptionButton.h"
#include "app/PlayerOptions.h"
#include "engine/storage/SettingsStore.h"

namespace {
/// The pause overlay's continue button, in design units.
eng::Vec2 overlayButton(PauseLayer* overlay, int tag) {
    // The menu hangs under the overlay's first child, not under the overlay itself, so that child
    // must stay first for the lookup to work.
    eng::Node* menu = overlay->getChildren().front()->getChildByTag(PauseLayer::kMenuTag);
    eng::Node* button = menu->getChildByTag(tag);
    // The anchor is converted through all the parents, which gives the point on screen where a tap
    // hits the button.
    return button->convertToWorldSpace(button->getAnchorPointInPoints());
}
eng::Vec2 continueButton(PauseLayer* overlay) { return overlayButton(overlay, PauseLayer::kContinueTag); }
}  // namespace

// Hiding the overlay and resuming are two separate moments: the overlay goes at once, but the
// pause flag holds until the countdown ends. The checks at 2.9 and 3.1 seconds enclose the
// three-second mark.
TEST_F(RunFixture, ContinueResumesTheRunThreeSecondsLater) {
    startRun("flat");
    driver.tap(buttonPosition(InfiniteLayer::kPauseButtonTag));
    driver.runFrames(1);
    ASSERT_TRUE(global()->getPause());
    PauseLayer* overlay = run->getHud()->getPauseLayer();
    ASSERT_TRUE(overlay->isVisible());

    driver.tap(continueButton(overlay));
    driver.runFrames(1);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(global()->getPause());  // the countdown runs first
    driver.runSeconds(2.9f);
    EXPECT_TRUE(global()->getPause());
    driver.runSeconds(0.2f);
    EXPECT_FALSE(global()->getPause());
    EXPECT_TRUE(global()->isCounting);
}

// The show count does the gating. The first splash raises it to 1 and pauses, closing the bag
// raises it to 2, and a later splash then neither pauses nor brings the bag back.
TEST_F(RunFixture, OnlyTheFirstTomatoSplashPausesAndOffersTheGiftBag) {
    startRun("flat");
    run->showFanQie();
    EXPECT_EQ(global()->giftBagShowCount, 1);
    EXPECT_TRUE(global()->getPause());

    // The gift bag takes touches while it is shown; closing it resumes the run.
    BigGilfLayer* bag = nullptr;
    for (eng::Node* child : run->getChildren()) {
        // The bag is recognised by its z-order alone, so the cast holds only as long as no other
        // child of the run uses 1000.
        if (child->getLocalZOrder() == 1000) bag = static_cast<BigGilfLayer*>(child);
    }
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(bag->isVisible());
    EXPECT_TRUE(bag->isTouchEnabled());
    eng::Node* close = bag->getChildByTag(BigGilfLayer::kPanelTag)->getChildByTag(BigGilfLayer::kMenuTag)
                           ->getChildByTag(BigGilfLayer::kCloseTag);
    // The button's place on screen depends on the panel's scale, so it is worked out only after
    // the growth ends. The panel grows although the run is paused.
    driver.runSeconds(0.4f);  // the panel has grown to full size
    driver.tap(close->convertToWorldSpace(close->getAnchorPointInPoints()));
    driver.runFrames(1);
    EXPECT_FALSE(bag->isVisible());
    // Closing the bag resumes at once, without the countdown that follows the pause overlay.
    EXPECT_FALSE(global()->getPause());
    EXPECT_EQ(global()->giftBagShowCount, 2);

    run->showFanQie();
    EXPECT_FALSE(global()->getPause());
    EXPECT_FALSE(bag->isVisible());
}

TEST_F(RunFixture, GoingAwayStopsTheRunAtThePauseOverlayUntilThePlayerResumes) {
    AppDelegate app;  // the platform tells the application; nothing here calls the HUD itself
    // Each way of leaving is tried on a running game and in the middle of a countdown, when the
    // overlay is already hidden but the run is still paused.
    const struct { const char* away; bool duringCountdown; } cases[] = {
        {"background", false}, {"background", true}, {"focus lost", false}, {"focus lost", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.away) + (c.duringCountdown ? ", during the countdown" : ", running"));
        startRun("flat");
        driver.runFrames(60);
        PauseLayer* overlay = run->getHud()->getPauseLayer();
        if (c.duringCountdown) {
            driver.tap(buttonPosition(InfiniteLayer::kPauseButtonTag));
            driver.runFrames(1);
            driver.tap(continueButton(overlay));
            // Halfway through the three seconds, the countdown is certain to be still going when
            // the player leaves.
            driver.runSeconds(1.5f);
            ASSERT_FALSE(overlay->isVisible());
        }
        // Both kinds of case show no overlay at this point; only the pause flag tells them apart.
        ASSERT_EQ(global()->getPause(), c.duringCountdown);

        if (std::string(c.away) == "background") {
            app.applicationDidEnterBackground();
            app.applicationWillEnterForeground();
        } else {
            app.applicationDidLoseFocus();  // the loop goes on while another window has the focus
        }
        const float segmentX = run->getSegments().at(0)->getPositionX();
        // Five seconds is longer than a whole countdown, so one that had not been cancelled would
        // have resumed the run by now.
        driver.runSeconds(5);
        EXPECT_TRUE(global()->getPause());
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_FLOAT_EQ(run->getSegments().at(0)->getPositionX(), segmentX);  // the world stands still
        EXPECT_FALSE(run->getHero()->getSiWang());

        // The player's continue gives the whole countdown again.
        driver.tap(continueButton(overlay));
        // After leaving at 1.5 seconds, a countdown that merely went on would end after another
        // 1.5. Still being paused at 2.9 shows that it started over.
        driver.runSeconds(2.9f);
        EXPECT_TRUE(global()->getPause());
        driver.runSeconds(0.2f);
        EXPECT_FALSE(global()->getPause());
    }
}

TEST_F(RunFixture, GoingAwayLeavesTheGameOverAndAnOpenPauseOverlayAsTheyAre) {
    AppDelegate app;
    startRun("flat");
    driver.runFrames(60);
    driver.tap(buttonPosition(InfiniteLayer::kPauseButtonTag));
    driver.runFrames(1);
    app.applicationDidLoseFocus();
    driver.runFrames(1);
    EXPECT_TRUE(global()->getPause());  // still paused: not toggled back by a second press
    EXPECT_TRUE(run->getHud()->getPauseLayer()->isVisible());

    // The second half needs a fresh run, because the first one is left paused.
    startRun("flat");
    driver.runFrames(60);
    run->stopHero();
    ASSERT_TRUE(run->getGameOver()->isVisible());
    app.applicationDidLoseFocus();
    driver.runFrames(1);
    // A finished run must not get the pause overlay on top of its game over.
    EXPECT_FALSE(run->getHud()->getPauseLayer()->isVisible());
    EXPECT_TRUE(run->getGameOver()->isVisible());
}

TEST_F(RunFixture, TouchesThatBeginDuringTheCountdownChangeNothing) {
    startRun("flat");
    driver.runFrames(60);
    BaseHero* hero = run->getHud()->getHero();
    ASSERT_EQ(hero->getCurrentState(), BaseHero::RUN);
    const eng::Node* fly = run->getHud()->getChildByTag(InfiniteLayer::kFlyButtonTag);
    // The places are an open spot on the screen, a button of the HUD's menu, and the fly button,
    // which sits directly on the HUD.
    const eng::Vec2 places[] = {{400, 240}, buttonPosition(InfiniteLayer::kJumpButtonTag), fly->getPosition()};

    driver.tap(buttonPosition(InfiniteLayer::kPauseButtonTag));
    driver.runFrames(1);
    driver.tap(continueButton(run->getHud()->getPauseLayer()));
    driver.runFrames(1);
    const double stamina = run->getHud()->get_tl();
    for (const eng::Vec2& at : places) {
        // Each touch takes 5 + 1 frames, so all three are over in 18 frames, about 0.3 seconds,
        // well inside the countdown.
        driver.touchBegin(0, at);
        driver.runFrames(5);
        driver.touchEnd(0, at);
        driver.runFrames(1);
        EXPECT_EQ(hero->getCurrentState(), BaseHero::RUN) << "at " << at.x << "," << at.y;
    }
    // Checked after all the touches, so a cost taken by one of them, or by flight while the finger
    // was down, would show here.
    EXPECT_EQ(run->getHud()->get_tl(), stamina);
    EXPECT_EQ(run->getHud()->getJumpCount(), 0);
    ASSERT_TRUE(global()->getPause());  // still counting down

    // Once the run goes on, touches act again.
    driver.runSeconds(3);
    ASSERT_FALSE(global()->getPause());
    driver.tap(buttonPosition(InfiniteLayer::kJumpButtonTag));
    driver.runFrames(1);
    EXPECT_EQ(run->getHud()->getJumpCount(), 1);
}

// The back key peels off one layer at a time: the options first, with the pause overlay and the
// pause itself left as they were.
TEST_F(RunFixture, TheOptionsOpenOverThePauseOverlayAndTheBackKeyClosesThemFirst) {
    startRun("flat");
    driver.tap(buttonPosition(InfiniteLayer::kPauseButtonTag));
    driver.runFrames(1);
    PauseLayer* overlay = run->getHud()->getPauseLayer();
    driver.tap(overlayButton(overlay, PauseLayer::kOptionsTag));
    driver.runFrames(1);
    OptionsLayer* options = overlay->getOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isOpen());
    // In a run the screens are not built again, so no language; a run saves over an import.
    EXPECT_EQ(options->button(OptionsLayer::kLanguageTag), nullptr);
    EXPECT_EQ(options->button(OptionsLayer::kImportTag), nullptr);
    eng::CaptionButton* motion = options->button(OptionsLayer::kReducedMotionTag);
    ASSERT_NE(motion, nullptr);
    driver.tap(motion->convertToWorldSpace(motion->getAnchorPointInPoints()));
    driver.runFrames(1);
    // The choice applies as soon as the button is tapped, while the options are still open.
    EXPECT_TRUE(PlayerOptions::reducedMotionNow());

    driver.keyPress(eng::KeyCode::Back);
    driver.keyRelease(eng::KeyCode::Back);
    driver.runFrames(1);
    EXPECT_FALSE(options->isOpen());
    EXPECT_TRUE(overlay->isVisible());  // back at the pause overlay, still paused
    EXPECT_TRUE(global()->getPause());
    // The same key press must not go on to ask the application to end.
    EXPECT_FALSE(eng::Director::getInstance().isEndRequested());
}

TEST_F(RunFixture, WithReducedMotionADeathDoesNotShakeTheScreen) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        startRun("flat");
        PlayerOptions::setReducedMotion(eng::SettingsStore::getInstance(), reduced);
        // The shake is called directly, so the hero need not die and no game over comes into play.
        run->shakeOnDeath();
        driver.runFrames(3);
        // Three frames in, the run is off its place exactly when motion is not reduced; comparing
        // the two flags covers both cases in one check.
        EXPECT_EQ(run->getPosition() != eng::Vec2(0, 0), !reduced);
        driver.runSeconds(1);
        // In both cases the run must rest at the origin, since any offset left over would shift
        // the whole picture.
        EXPECT_EQ(run->getPosition(), eng::Vec2(0, 0));
    }
}
