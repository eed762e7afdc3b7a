/*
 * Checks the chaser's state machine by calling qhState by hand and reading back position, speed,
 * state and animation. Setting a state normally just records it: the next qhState does the entry
 * work, and the one after that takes the first step of movement, so many tests call it twice.
 * Tests that need timers or animation events use frames, which pairs an engine frame with one
 * qhState. The normal running speed is read from the shared game object, so it is not fixed here.
 */
#include <gtest/gtest.h>

#include <string>

#include "actors/BaseChase.h"
#include "actors/ChaseFactory.h"
#include "app/EventNames.h"
#include "engine/events/NotificationCenter.h"
#include "tests/actors/HeroFixture.h"

namespace {

// Allows for rounding where float steps add up.
constexpr float kEps = 1e-3f;

class ChaseTest : public ActorFixture {
protected:
    BaseChase* makeChaser() {
        BaseChase* chaser = ChaseFactory::create(BaseChase::TUFEI);
        EXPECT_NE(chaser, nullptr);
        // Well inside the limits of x -100 and y -50, beyond which qhState puts a chaser back in
        // play.
        chaser->setPosition(160, 240);
        scene->addChild(chaser);
        return chaser;
    }

    /// One run frame: the engine frame (animation, timers), then the run's chaser step.
    void frames(BaseChase* chaser, int n) {
        for (int i = 0; i < n; ++i) {
            // The engine goes first, so a timer or animation event that fires in this frame is
            // already in effect when qhState runs.
            step(1);
            chaser->qhState();
        }
    }

    static std::string movement(const BaseChase* chaser) { return chaser->getAnimation()->getCurrentMovementID(); }
    static float chaseSpeedX() { return GameGlobal::getInstance()->chaseSpeedX; }
};

TEST_F(ChaseTest, FactoryBuildsARunningBandit) {
    BaseChase* chaser = makeChaser();
    // The literal pins the number behind TUFEI, not just the agreement between factory and getter.
    EXPECT_EQ(chaser->getType(), 10001);
    EXPECT_EQ(chaser->getYuanType(), 10001);
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_RUN);
    EXPECT_EQ(movement(chaser), "run");
    EXPECT_FLOAT_EQ(chaser->getSpeedX(), chaseSpeedX());
    EXPECT_FLOAT_EQ(chaser->getGrarvig(), 0.8f);
    // A square of 85 centred on the position: 160 - 42.5 = 117.5 and 240 - 42.5 = 197.5.
    EXPECT_EQ(chaser->getRect(), eng::Rect(117.5f, 197.5f, 85, 85));
    // Includes both direct neighbours of 10001; an unknown type gives null, not a default chaser.
    for (int type : {0, 10000, 10002, 10004}) EXPECT_EQ(ChaseFactory::create(type), nullptr) << type;
}

TEST_F(ChaseTest, EachStateEntersItsMovementAndSteps) {
    // Gravity of 0.8 comes off the speed before the height changes, so an entry speed of 15 moves
    // the chaser by 14.2 in the next step. A 0 in the last column marks a state without vertical
    // movement, whatever its speed.
    struct Case {
        BaseChase::ChaseState state;
        const char* movement;  // nullptr: keeps the one it had
        float speedAfterEntry;
        float dyOfNextStep;
    };
    // SpeedY is 7 before each entry, so states without entry work keep it; the chaser comes from
    // a still state showing "yuandi".
    const Case cases[] = {
        {BaseChase::CHASE_RUN, "run", 10, 0},
        {BaseChase::CHASE_JUMP1, "jump", 15, 14.2f},
        {BaseChase::CHASE_JUMP2, "jump2", 15, 14.2f},
        {BaseChase::CHASE_JUMP3, "fei", 20, 19.2f},
        {BaseChase::CHASE_JIANGLUO, "jiangluo", 5, 4.2f},
        {BaseChase::CHASE_LUODI, nullptr, 7, 6.2f},
        {BaseChase::CHASE_CANGER, "siwang", 7, 0},
        {BaseChase::CHASE_SHUITONG1, "shuitong1", 7, 0},
        {BaseChase::CHASE_SHUITONG2, "shuitong2", 7, 0},
        {BaseChase::CHASE_NULL, "yuandi", 7, 0},
        {BaseChase::CHASE_YANG, "yang", 7, 0},
        {BaseChase::CHASE_YANG_LUODI, nullptr, 7, 6.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        BaseChase* chaser = makeChaser();
        chaser->setSpeedX(0);
        // The starting state must differ from the one under test, or there would be no change to
        // enter. CHASE_NULL therefore starts from another still state.
        chaser->setCurrentState(c.state == BaseChase::CHASE_NULL ? BaseChase::CHASE_SHUITONG2 : BaseChase::CHASE_NULL);
        chaser->qhState();
        // No entry in the table sets 7, so a speed of 7 afterwards proves that it was left alone.
        chaser->setSpeedY(7);
        chaser->setCurrentState(c.state);
        chaser->qhState();
        // The entry call itself must not change the height; that begins with the second call.
        EXPECT_FLOAT_EQ(chaser->getPositionY(), 240);
        EXPECT_FLOAT_EQ(chaser->getSpeedY(), c.speedAfterEntry);
        EXPECT_EQ(movement(chaser), c.movement ? c.movement : "yuandi");
        chaser->qhState();
        EXPECT_NEAR(chaser->getPositionY(), 240 + c.dyOfNextStep, kEps);
        chaser->removeFromParent();
    }
}

TEST_F(ChaseTest, JumpTurnsIntoASecondJumpAtItsApexThenFalls) {
    BaseChase* chaser = makeChaser();
    chaser->setCurrentState(BaseChase::CHASE_JUMP1);
    // Does the entry work, setting the speed to 15, so the count below covers only real steps.
    chaser->qhState();
    int calls = 0;
    // The limit of 100 makes a jump that never ends fail the count instead of hanging. After 18
    // steps the speed is still 0.6; the next one takes it to -0.2.
    while (chaser->getCurrentState() == BaseChase::CHASE_JUMP1 && calls < 100) {
        chaser->qhState();
        ++calls;
    }
    EXPECT_EQ(calls, 19);  // 15 − 19 × 0.8 < 0
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_JUMP2);
    chaser->qhState();
    EXPECT_EQ(movement(chaser), "jump2");
    EXPECT_FLOAT_EQ(chaser->getSpeedY(), 15);
    // The second jump starts again from 15, but its apex leads to the fall and not to another
    // jump.
    for (calls = 0; chaser->getCurrentState() == BaseChase::CHASE_JUMP2 && calls < 100; ++calls) chaser->qhState();
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_JIANGLUO);
}

TEST_F(ChaseTest, FlyingChaserHoversUntilTheDelayedFall) {
    BaseChase* chaser = makeChaser();
    chaser->setCurrentState(BaseChase::CHASE_JUMP3);
    frames(chaser, 1);
    chaser->call_JiangLuo();
    frames(chaser, 30);
    chaser->call_JiangLuo();  // within the second: nothing new
    frames(chaser, 20);
    // A speed of 20 losing 0.8 per step is used up after 25 steps. By now 50 have passed, so the
    // height must have settled.
    const float top = chaser->getPositionY();
    frames(chaser, 5);
    EXPECT_FLOAT_EQ(chaser->getPositionY(), top);  // speed used up: hovering
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_JUMP3);

    frames(chaser, 6);  // 61 frames after the first call
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_JIANGLUO);
    // Flies again to expose a second timer. The ignored call came 30 frames after the first, so a
    // fall of its own would be due near frame 90; the next 60 frames run to 121.
    chaser->setCurrentState(BaseChase::CHASE_JUMP3);
    frames(chaser, 60);  // the second call scheduled no fall of its own
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_JUMP3);
}

TEST_F(ChaseTest, OffTheWorldIsStrict) {
    struct Case {
        float x, y;
        bool putBack;
    };
    // The limits themselves, -100 and -50, still count as inside; a hundredth beyond either one
    // puts the chaser back.
    const Case cases[] = {
        {-100.0f, 0, false}, {-100.01f, 0, true}, {0, -50.0f, false}, {0, -50.01f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        BaseChase* chaser = makeChaser();
        chaser->qhState();  // running, no vertical step
        // Without horizontal speed the position under test is exactly the one the limit check
        // sees.
        chaser->setSpeedX(0);
        // Differs from the 10 that being put back sets, so the change shows.
        chaser->setSpeedY(3);
        chaser->setPosition(c.x, c.y);
        chaser->qhState();
        if (c.putBack) {
            EXPECT_EQ(chaser->getPosition(), eng::Vec2(-50, 300));
            EXPECT_FLOAT_EQ(chaser->getSpeedY(), 10);
            EXPECT_FLOAT_EQ(chaser->getSpeedX(), chaseSpeedX());
            EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_JIANGLUO);
        } else {
            EXPECT_EQ(chaser->getPosition(), eng::Vec2(c.x, c.y));
            EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_RUN);
        }
        chaser->removeFromParent();
    }
}

TEST_F(ChaseTest, SlideGoesBackwardsAfterHuadao1AndFallsAfterHuadao2) {
    BaseChase* chaser = makeChaser();
    chaser->setCurrentState(BaseChase::CHASE_XIANGJIAO);
    // Already true before any qhState: isJump looks at the state and not at the movement playing.
    EXPECT_TRUE(chaser->isJump());
    frames(chaser, 1);
    EXPECT_EQ(movement(chaser), "huadao");

    // "huadao1" sits on frame 5 of the slide, "huadao2" on frame 30.
    frames(chaser, 8);
    EXPECT_NEAR(chaser->getSpeedX(), -2.03f, kEps);
    const float x = chaser->getPositionX();
    frames(chaser, 3);
    // Three frames at -2.03 move it back by 6.09.
    EXPECT_NEAR(chaser->getPositionX(), x - 3 * 2.03f, kEps);
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_XIANGJIAO);

    // Brings the slide to 37 frames, past the event on frame 30 that ends it.
    frames(chaser, 25);
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_JIANGLUO);
    EXPECT_NEAR(chaser->getSpeedX(), -2.03f, kEps);  // until put back in play or a dash ends
    chaser->resumeSpeed();
    EXPECT_FLOAT_EQ(chaser->getSpeedX(), chaseSpeedX());
}

TEST_F(ChaseTest, SheepDriftsBackUntilPutBackInPlay) {
    BaseChase* chaser = makeChaser();
    chaser->subSpeed();  // the hero dashes
    EXPECT_FLOAT_EQ(chaser->getSpeedX(), -1);

    eng::NotificationCenter::getInstance().postNotification(EventName::kBianyang);
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_YANG);
    // The notification does the entry work itself, unlike a plain setCurrentState.
    EXPECT_EQ(movement(chaser), "yang");  // at once, not on the next frame
    EXPECT_FLOAT_EQ(chaser->getSpeedX(), -0.4f);

    chaser->resumeSpeed();  // the dash ends
    // Speed and state are separate: the end of a dash restores the speed while the chaser stays a
    // sheep.
    EXPECT_FLOAT_EQ(chaser->getSpeedX(), chaseSpeedX());
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_YANG);

    chaser->setSpeedX(-0.4f);
    // One step of -0.4 leads to -100.2, just over the limit, so a single qhState both moves it and
    // puts it back.
    chaser->setPosition(-99.8f, 100);
    chaser->qhState();
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_JIANGLUO);
    EXPECT_EQ(chaser->getPosition(), eng::Vec2(-50, 300));
}

TEST_F(ChaseTest, ChaserOffTheStageIgnoresTheSheepEvent) {
    BaseChase* chaser = makeChaser();
    // Keeps the chaser alive after it leaves its parent, so the test covers leaving the stage and
    // not destruction. The release at the end balances it.
    chaser->retain();
    chaser->removeFromParent();
    eng::NotificationCenter::getInstance().postNotification(EventName::kBianyang);
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_RUN);
    // Leaving the stage must remove the observer, not merely make it ignore the event.
    EXPECT_EQ(eng::NotificationCenter::getInstance().observerCount(EventName::kBianyang), 0u);
    chaser->release();
}

TEST_F(ChaseTest, PauseFreezesTheChaser) {
    BaseChase* chaser = makeChaser();
    chaser->setCurrentState(BaseChase::CHASE_JUMP1);
    GameGlobal::getInstance()->setPause(true);
    chaser->qhState();
    // Two calls, because the first would only enter the jump and the second would be the one to
    // move.
    chaser->qhState();
    EXPECT_EQ(chaser->getPosition(), eng::Vec2(160, 240));
    // The new state is recorded during the pause, but its entry work is not done, so the earlier
    // state and movement remain.
    EXPECT_EQ(chaser->getPreState(), 0);
    EXPECT_EQ(movement(chaser), "run");
}

TEST_F(ChaseTest, TrapAndJumpStatesHoldOffTheRun) {
    BaseChase* chaser = makeChaser();
    // Walks the enum by number and calls no qhState, so isJump is judged on the state alone. All
    // three jumps and two of the traps must answer true, and every other value in the range false.
    for (int s = BaseChase::CHASE_RUN; s <= BaseChase::CHASE_YANG_LUODI; ++s) {
        chaser->setCurrentState(s);
        const bool expected = s == BaseChase::CHASE_JUMP1 || s == BaseChase::CHASE_JUMP2 ||
                              s == BaseChase::CHASE_JUMP3 || s == BaseChase::CHASE_XIANGJIAO ||
                              s == BaseChase::CHASE_CANGER;
        EXPECT_EQ(chaser->isJump(), expected) << s;
    }
}

}  // namespace
