// Edge cases of the run's passes and its HUD, on the flat fixture level.
#include <algorithm>

#include "actors/BaseChase.h"
#include "actors/BaseHero.h"
#include "app/EventNames.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/LabelAtlas.h"
#include "profile/User.h"
#include "rules/RunRules.h"
#include "tests/run/RunFixture.h"
#include "ui/run/GameOver.h"
#include "ui/run/JieSuan.h"

namespace {
constexpr float kGroundTop = 64;     // the fixture's ground cell spans y 0..64
constexpr float kHalfHero = 42.5f;   // half the 85-unit hero
}  // namespace

// The pass is called directly on a falling hero, so no gravity step shifts the tested heights. A
// bottom from 0 to 84 lands and is put at 64 + 42.5 = 106.5; a bottom of 84.01 keeps falling at
// its own height.
TEST_F(RunFixture, LandingWindowIsTwentyUnitsAboveTheTopAndDownToTheBottom) {
    startRun("flat");
    BaseHero* hero = run->getHero();
    MyTiledMap* ground = run->getSegments().at(0);
    // With the segment at the origin, the cell's span of 0 to 64 holds in the hero's coordinates
    // too.
    ground->setPosition(0, 0);
    constexpr float kStanding = kGroundTop + kHalfHero;  // the body's bottom on the ground's top
    struct Case { float bottom; BaseHero::HeroState expected; float y; };
    const Case cases[] = {
        {kGroundTop + 20, BaseHero::RUN, kStanding},                         // exactly 20 above lands
        {kGroundTop + 20.01f, BaseHero::JIANGLUO, kGroundTop + 20.01f + kHalfHero},  // a little more falls
        {kGroundTop + 7, BaseHero::RUN, kStanding},                          // no hovering in the window
        {kGroundTop - 12, BaseHero::RUN, kStanding},                         // nor standing sunk in
        {0, BaseHero::RUN, kStanding},                                       // bottom at the cell's bottom still lands
    };
    for (const Case& c : cases) {
        // The table gives the body's bottom, but a position is its centre: a bottom of 84 becomes
        // y 126.5.
        hero->setPosition(200, c.bottom + kHalfHero);
        hero->setCurrentState(BaseHero::JIANGLUO);
        hero->setAddSpeed(false);
        run->colliderCell(ground);
        EXPECT_EQ(hero->getCurrentState(), c.expected) << "bottom " << c.bottom;
        EXPECT_FLOAT_EQ(hero->getPositionY(), c.y) << "bottom " << c.bottom;
    }
}

TEST_F(RunFixture, TheStaminaReadOutStaysClearOfItsBarAtEveryWidth) {
    startRun("flat");
    InfiniteLayer* hud = run->getHud();
    const eng::Node* bar = hud->getChildByTag(InfiniteLayer::kStaminaBarTag);
    const eng::Node* label = hud->getChildByTag(InfiniteLayer::kStaminaLabelTag);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(label, nullptr);
    // A full, a fractional and an empty value give texts of different lengths, which is what could
    // push the label into the bar.
    for (double stamina : {100.0, 42.5, 0.0}) {
        hud->set_tl(stamina);
        driver.runFrames(1);
        // Both nodes are children of the HUD, so their bounding boxes share one coordinate space
        // and can be compared directly.
        EXPECT_GE(label->getBoundingBox().getMinX(), bar->getBoundingBox().getMaxX()) << stamina;
    }
}

TEST_F(RunFixture, FlyPressNeedsFiveStaminaAndCostsTwo) {
    startRun("flat");
    InfiniteLayer* hud = run->getHud();
    const eng::Node* fly = hud->getChildByTag(InfiniteLayer::kFlyButtonTag);
    ASSERT_NE(fly, nullptr);
    // The fly button is a direct child of the HUD and not an item of its menu, so its own position
    // serves as the touch point and buttonPosition would not find it.
    const eng::Vec2 at = fly->getPosition();
    run->getHero()->setCurrentState(BaseHero::RUN);

    // Just under the threshold of 5, the press is refused outright: it costs nothing, and the
    // frame that follows drains nothing either.
    hud->set_tl(4.99);
    driver.touchBegin(0, at);
    driver.runFrames(1);
    EXPECT_NEAR(hud->get_tl(), 4.99, 1e-9);  // refused
    // The finger has to be lifted before touch 0 can begin again as a new press.
    driver.touchEnd(0, at);
    driver.runFrames(1);

    hud->set_tl(5);
    // The second press starts from the same state as the first, so stamina is the only difference
    // between them.
    run->getHero()->setCurrentState(BaseHero::RUN);
    driver.touchBegin(0, at);
    driver.runFrames(1);
    EXPECT_NEAR(hud->get_tl(), 2.74, 1e-9);  // 3.00 after the press, less the frame's flight (0.256)
    EXPECT_EQ(run->getHero()->getCurrentState(), BaseHero::JUMP3);
}

// A press lowers the global count even when no jump is left, so two taps from 0 give -2. The HUD's
// own count does not follow it, because neither press became a jump. Code that reads the global
// count must therefore expect negative values and not test for equality with 0.
TEST_F(RunFixture, JumpPressesWithNoJumpsLeftDriveTheCountBelowZero) {
    startRun("flat");
    const eng::Vec2 jump = buttonPosition(InfiniteLayer::kJumpButtonTag);
    global()->setHeroJumpCount(0);
    driver.tap(jump);
    // A frame after each tap lets the run handle the two presses one at a time.
    driver.runFrames(1);
    driver.tap(jump);
    driver.runFrames(1);
    EXPECT_EQ(global()->getHeroJumpCount(), -2);
    EXPECT_EQ(run->getHud()->getJumpCount(), 0);
}

TEST_F(RunFixture, TouchesDuringADashAreIgnored) {
    startRun("flat");
    BaseHero* hero = run->getHero();
    hero->setAddSpeed(true);
    hero->setCurrentState(BaseHero::RUN);
    const eng::Vec2 fly = run->getHud()->getChildByTag(InfiniteLayer::kFlyButtonTag)->getPosition();
    const double stamina = run->getHud()->get_tl();
    driver.touchBegin(0, fly);
    driver.runFrames(1);
    driver.touchEnd(0, fly);
    // Stamina is compared for exact equality: the press must not cost anything, and the frame
    // under the finger must not count as flight.
    EXPECT_EQ(run->getHud()->get_tl(), stamina);
    // Letting go of the fly button normally drops the hero into JIANGLUO; during a dash the
    // release has to be ignored as well as the press.
    EXPECT_NE(hero->getCurrentState(), BaseHero::JIANGLUO);
}

// The dash is started through the notification, the way a pickup does it, and timed from the first
// one. The checks fall at 2 + 2.9 = 4.9 seconds, still dashing, and at 5.1 seconds, over. Had the
// second notification restarted the timer at 2 seconds, the dash would last until 7.
TEST_F(RunFixture, DashLastsFiveSecondsAndIsNeverExtended) {
    startRun("flat");
    auto& notifications = eng::NotificationCenter::getInstance();
    notifications.postNotification(EventName::kJiasudu);
    EXPECT_TRUE(run->getHero()->getAddSpeed());
    EXPECT_EQ(run->getSprintCount(), 200);
    driver.runSeconds(2);
    notifications.postNotification(EventName::kJiasudu);  // a spinach mid-dash changes nothing
    // The sprint count is neither added to nor started again, so it still reads 200 and not 400.
    EXPECT_EQ(run->getSprintCount(), 200);
    driver.runSeconds(2.9f);
    EXPECT_TRUE(run->getHero()->getAddSpeed());
    driver.runSeconds(0.2f);
    EXPECT_FALSE(run->getHero()->getAddSpeed());
}

TEST_F(RunFixture, DeathDashIsUsedOncePerRun) {
    startRun("flat");
    // The records are taken by reference because the stock itself has to change. Both items are in
    // stock, so a second rescue would not fail merely for want of one.
    for (ShopInfo& record : global()->shopList) {
        if (record.getSID() == 4) record.setNumber(1);
        if (record.getSID() == 11) record.setNumber(2);
    }
    // The speed is noted before the death, since the dash changes it and the end of the dash must
    // bring back exactly this value.
    const float chaserSpeed = run->getChaser()->getSpeedX();
    // With item 4 in stock, this call starts a dash in place of the game over and uses up the
    // item.
    run->stopHero();
    EXPECT_EQ(run->getDeathDashUsed(), 1);
    EXPECT_TRUE(run->getHero()->getAddSpeed());
    EXPECT_FALSE(run->getGameOver()->isVisible());
    EXPECT_NE(run->getChaser()->getSpeedX(), chaserSpeed);  // the dash slows the chaser
    driver.runSeconds(8.1f);  // the item-4 dash lasts 8 s, then the hero dies for good
    // The second death goes through although two of item 11 are left: the rescue is limited by its
    // use in this run and not by the stock.
    EXPECT_TRUE(run->getGameOver()->isVisible());
    EXPECT_FLOAT_EQ(run->getChaser()->getSpeedX(), chaserSpeed);
    for (const ShopInfo& record : global()->shopList) {
        if (record.getSID() == 4) {
            EXPECT_EQ(record.getNumber(), 0);
        }
        if (record.getSID() == 11) {
            EXPECT_EQ(record.getNumber(), 2);
        }
    }
}

// The results screen's figures: score with the role's bonus, coins from the final score.
TEST_F(RunFixture, ResultsScreenTalliesScoreBonusAndCoins) {
    startRun("flat");
    struct Case { int score; int level; float total; int coinsShown; };
    // At level 80 a score of 1000 gains 410, which is 41 percent; at level 1 a score of 10 gains
    // nothing and is too small to earn a coin.
    const Case cases[] = {{1000, 80, 1410, 9}, {10, 1, 10, 0}};
    for (const Case& c : cases) {
        global()->user->setCurrentSroce(c.score);
        // A saved best of 0 is beaten by both totals, so the new best checked below has to be the
        // total with its bonus and not the bare score.
        global()->user->setLsSroce(0);
        global()->roleInfo.setCurrentLevl(c.level);
        JieSuan* results = JieSuan::create(2001, 0);
        ASSERT_NE(results, nullptr);
        run->addChild(results);
        // The final score is known as soon as the screen is created; only the labels need the
        // frames below to count up to it.
        EXPECT_FLOAT_EQ(results->getFinalScore(), c.total);
        driver.runFrames(200);  // the three counters run one after another
        ASSERT_NE(results->getCoinLabel(), nullptr);
        EXPECT_EQ(results->getCoinLabel()->getString(), std::to_string(c.coinsShown));
        EXPECT_EQ(results->getTotalLabel()->getString(), std::to_string(static_cast<int>(c.total)));
        EXPECT_EQ(global()->user->getLsSroce(), static_cast<int>(c.total));
        // The screen is taken down before the next case, so two of them never count at the same
        // time. The pointer must not be used after this.
        run->removeChild(results);
    }
}

// GameGlobal outlives a run, and resetting the Director does not by itself undo what the ramp
// stored there. Starting a run has to put the chaser's speed back, or a second run would begin as
// fast as the first one ended.
TEST_F(RunFixture, EveryRunOfAProcessStartsWithTheSameChaserSpeed) {
    startRun("flat");
    const float first = run->getChaser()->getSpeedX();
    // Thirty steps for ten minutes make each call worth 20 seconds of play.
    for (int i = 0; i < 30; ++i) run->update_addMapMoveSpeed(0);  // ten minutes of the speed ramp
    // Without proof that the ramp really raised the shared value, the two comparisons after the
    // restart would pass for nothing.
    EXPECT_GT(global()->chaseSpeedX, first);
    startRun("flat");
    EXPECT_FLOAT_EQ(run->getChaser()->getSpeedX(), first);
    EXPECT_FLOAT_EQ(global()->chaseSpeedX, first);
}

// The hero's body and its drawing are separate: the body goes up to the screen's top, while the
// drawing is lowered inside it so that nothing is cut off.
TEST_F(RunFixture, TheFlyingHeroIsDrawnWholeAtTheCeiling) {
    startRun("flat");
    driver.runFrames(60);
    driver.keyPress(eng::KeyCode::F);
    driver.runSeconds(4);  // long past reaching the ceiling
    BaseHero* hero = run->getHero();
    const float screenTop = eng::Director::getInstance().getWinSize().height;
    for (int frame = 0; frame < 40; ++frame) {  // over the flying pose's whole bob
        driver.runFrames(1);
        // A hero that ran out of stamina would be falling, and the checks on the ceiling would
        // then say nothing, so the test stops at once.
        ASSERT_EQ(hero->getCurrentState(), BaseHero::JUMP3);
        EXPECT_GE(hero->getPositionY() + kHalfHero, screenTop) << "the body still rises to the top";
        // The role's bounding box is in the hero's coordinates, so its top edge is converted to
        // world space before it is compared with the screen. The x of 0 plays no part.
        const float drawnTop = hero->convertToWorldSpace(eng::Vec2(0, hero->getRole()->getBoundingBox().getMaxY())).y;
        EXPECT_LE(drawnTop, screenTop + 0.01f) << "frame " << frame;
    }
    driver.keyRelease(eng::KeyCode::F);
    driver.runSeconds(3);  // back on the ground, the drawing stands on the body again
    // The role's height inside the hero is back at half a body, so the lowering at the ceiling
    // does not last into the run.
    EXPECT_FLOAT_EQ(hero->getRole()->getPositionY(), kHalfHero);
}

// This is the tie: level 1 adds no bonus, so the total equals the saved 500 and the best stays as
// it is. The screen is never put into a scene, so the label has its text from creation, without
// any counting.
TEST_F(RunFixture, BestScoreIsRaisedOnlyWhenBeaten) {
    startRun("flat");
    global()->roleInfo.setCurrentLevl(1);
    global()->user->setCurrentSroce(500);
    global()->user->setLsSroce(500);
    JieSuan* results = JieSuan::create(2001, 0);
    EXPECT_EQ(global()->user->getLsSroce(), 500);
    EXPECT_EQ(results->getBestLabel()->getString(), "500");
}

TEST_F(RunFixture, DesktopKeysPressTheHudButtons) {
    startRun("flat");
    driver.runFrames(60);  // landed and running
    BaseHero* hero = run->getHero();
    ASSERT_EQ(hero->getCurrentState(), BaseHero::RUN);

    driver.keyPress(eng::KeyCode::Space);
    driver.runFrames(1);
    // One press makes one counted jump, the same count that a tap on the jump button raises.
    EXPECT_EQ(run->getHud()->getJumpCount(), 1);
    driver.keyRelease(eng::KeyCode::Space);
    driver.runFrames(1);

    const double before = run->getHud()->get_tl();
    driver.keyPress(eng::KeyCode::F);
    driver.runFrames(10);  // high enough that letting go is a fall, not a landing
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JUMP3);
    // Flight by key drains stamina just as a finger on the button does.
    EXPECT_LT(run->getHud()->get_tl(), before);
    driver.keyRelease(eng::KeyCode::F);
    driver.runFrames(1);
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JIANGLUO);

    // Pausing comes last, because a paused run would no longer answer the jump and fly steps.
    driver.keyPress(eng::KeyCode::P);
    driver.runFrames(1);
    EXPECT_TRUE(global()->getPause());
}

// A key pressed on the screen before the run (the menu) and still held when the run starts:
// a jump or fly key acts from the run's first steps, a key that only taps does not.
TEST_F(RunFixture, AKeyHeldAsTheRunStartsCountsAsPressed) {
    // Fly keys held across the change of scene must fly, and the jump key must give exactly one
    // jump. The same F released in time does nothing, which shows that the held state counts and
    // not the earlier press.
    const struct {
        eng::KeyCode key;
        bool releasedFirst;
        bool flies;
        int jumps;
    } cases[] = {
        {eng::KeyCode::F, false, true, 0},
        {eng::KeyCode::PadEast, false, true, 0},
        {eng::KeyCode::Space, false, false, 1},
        {eng::KeyCode::F, true, false, 0},
        {eng::KeyCode::P, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << (c.releasedFirst ? ", released" : ", held"));
        startRun("flat");
        // The run made by startRun is replaced by an empty scene, so the key goes down while no
        // run is there to hear it.
        eng::Director::getInstance().replaceScene(eng::Scene::create());  // the screen before the run
        driver.runFrames(1);
        driver.keyPress(c.key);
        driver.runFrames(1);
        if (c.releasedFirst) driver.keyRelease(c.key);
        eng::Scene* scene = GameScene::createScene();
        ASSERT_NE(scene, nullptr);
        // The new scene holds a new run as its first child. The fixture's pointer has to move to
        // it, since the old run went with its scene.
        run = static_cast<GameScene*>(scene->getChildren().front());
        eng::Director::getInstance().replaceScene(scene);
        driver.runFrames(10);
        EXPECT_EQ(run->getHero()->getCurrentState() == BaseHero::JUMP3, c.flies);
        // Stamina below the maximum confirms that the flight was paid for and was not just a pose.
        EXPECT_EQ(run->getHud()->get_tl() < RunRules::kStaminaMax, c.flies);
        EXPECT_EQ(run->getHud()->getJumpCount(), c.jumps);
        EXPECT_FALSE(global()->getPause());
        // The driver serves all the cases, so a key left down here would still be held in the next
        // one.
        driver.keyRelease(c.key);
    }
}

TEST_F(RunFixture, ItemKeysCountTheBackpackButtonsFromTheTopDown) {
    // Item 3 is used up with no effect in the run, so every slot can hold it.
    const struct { eng::KeyCode key; int rankFromTop; } cases[] = {
        {eng::KeyCode::Num1, 0}, {eng::KeyCode::Num2, 1}, {eng::KeyCode::Num3, 2}};
    // The backpack belongs to the global user and outlives the test, so it is put back at the end
    // for the tests that follow.
    const std::vector<ShopInfo> saved = global()->user->beibaoList;
    for (const auto& c : cases) {
        // The slots are filled before the run starts, so its HUD is built with an item behind each
        // button.
        global()->user->beibaoList.assign(User::kBackpackSlots, ShopInfo(3, 0, 1));
        startRun("flat");
        driver.runFrames(60);
        // The slots in the order their buttons stand on screen, top first.
        std::vector<int> slotsTopDown = {0, 1, 2};
        // y grows upward, so sorting by descending y puts the top button first. The order is read
        // from the screen because slot numbers need not follow it.
        std::sort(slotsTopDown.begin(), slotsTopDown.end(), [&](int a, int b) {
            return buttonPosition(InfiniteLayer::kFirstItemTag + a).y > buttonPosition(InfiniteLayer::kFirstItemTag + b).y;
        });
        driver.keyPress(c.key);
        driver.runFrames(1);
        for (int slot = 0; slot < User::kBackpackSlots; ++slot) {
            const bool used = global()->user->beibaoList[size_t(slot)].getSID() == ShopInfo::kEmptySlot;
            // Exactly one slot may be emptied: Num2 has rank 1, so only the slot of the middle
            // button is used and the other two keep their item.
            EXPECT_EQ(used, slot == slotsTopDown[size_t(c.rankFromTop)]) << "key rank " << c.rankFromTop << " slot " << slot;
        }
    }
    global()->user->beibaoList = saved;
}
