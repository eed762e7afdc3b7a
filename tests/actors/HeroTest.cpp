/*
 * Checks the hero's motion, death and revival, throwing, collision rectangles and power-ups.
 * Setting a state is only a request: the next frame runs that state's entry step, which picks the
 * movement and the starting speed, and later frames move the hero. Because of this, many tests
 * step one frame before they measure. Fall speed, jump count, pause and the extra speeds live in
 * GameGlobal, not in the hero, so tests set them there or read them back. Power-up calls act at
 * once on the flags and the effect movement, while scaling and the flight to the centre take
 * frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/BaseHero.h"
#include "actors/BaseProp.h"
#include "actors/HeroFactory.h"
#include "app/EventNames.h"
#include "tests/actors/HeroFixture.h"

namespace {

// Absorbs the float rounding that builds up when a speed is added frame after frame.
constexpr float kEps = 1e-3f;

class HeroTest : public ActorFixture {
protected:
    BaseHero* makeHero(int type = HeroFactory::CHAZIMO) {
        BaseHero* hero = HeroFactory::create(type);
        EXPECT_NE(hero, nullptr);
        hero->setPosition(200, 100);
        scene->addChild(hero);
        return hero;
    }

    /// Steps like the run does once the hero holds the screen centre: the drift cancels gravity.
    void run(int frames) {
        GameGlobal& g = *GameGlobal::getInstance();
        for (int i = 0; i < frames; ++i) {
            // Written before every step, so x stays put and a test sees just the motion it is
            // about.
            g.setHeroTransfromSpeedX(g.getGravity());
            step(1);
        }
    }

    static std::string roleMovement(const BaseHero* hero) {
        return hero->getRole()->getAnimation()->getCurrentMovementID();
    }
    static std::string effectMovement(const BaseHero* hero) {
        return hero->getTeXiao()->getAnimation()->getCurrentMovementID();
    }
    static float fallSpeed() { return GameGlobal::getInstance()->getHeroFallSpeed(); }
};

TEST_F(HeroTest, JumpRisesNineteenCallsThenFallsFromMinusFour) {
    BaseHero* hero = makeHero();
    hero->setCurrentState(BaseHero::JUMP1);
    run(1);  // entry: speed 20, no movement
    EXPECT_FLOAT_EQ(hero->getPositionY(), 100);
    EXPECT_EQ(roleMovement(hero), "jump");

    run(18);
    // Each call takes 1.1 off the speed and then moves the hero, so 18 calls give 18 × 20 − 1.1 ×
    // (1 + … + 18) = 360 − 188.1 = 171.9.
    EXPECT_NEAR(hero->getPositionY(), 100 + 171.9f, kEps);  // the peak
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JUMP1);
    run(1);
    // The nineteenth call brings the speed to 20 − 20.9 = −0.9. The hero still moves by it, and
    // the negative speed ends the jump.
    EXPECT_NEAR(hero->getPositionY(), 100 + 171.0f, kEps);
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JIANGLUO);

    run(1);  // falling entry: speed −4, no movement
    EXPECT_NEAR(hero->getPositionY(), 100 + 171.0f, kEps);
    // The fall starts from its own speed of −4 instead of carrying on from −0.9. The next call
    // makes that −5.1 before moving.
    EXPECT_NEAR(fallSpeed(), -4.0f, kEps);
    EXPECT_EQ(roleMovement(hero), "jiangluo");
    run(1);
    EXPECT_NEAR(hero->getPositionY(), 100 + 171.0f - 5.1f, kEps);
}

TEST_F(HeroTest, RepeatedJump1KeepsGoingButJump2RestartsTheRise) {
    BaseHero* hero = makeHero();
    hero->setCurrentState(BaseHero::JUMP1);
    run(6);  // entry + 5 rising calls
    const float speed = fallSpeed();
    EXPECT_NEAR(speed, 20 - 5 * 1.1f, kEps);

    // The hero is in this state already, so no entry step runs and the rise goes on from 14.5 to
    // 13.4.
    hero->setCurrentState(BaseHero::JUMP1);
    run(1);
    EXPECT_NEAR(fallSpeed(), speed - 1.1f, kEps);

    hero->setCurrentState(BaseHero::JUMP2);
    const float y = hero->getPositionY();
    run(1);
    // JUMP2 is a new state, so its entry step sets the speed back to 20 and spends the frame
    // without moving.
    EXPECT_FLOAT_EQ(hero->getPositionY(), y);
    EXPECT_FLOAT_EQ(fallSpeed(), 20);
    EXPECT_EQ(roleMovement(hero), "jump2");
}

TEST_F(HeroTest, LandingRestoresBothJumps) {
    BaseHero* hero = makeHero();
    // Starts from no jumps left, so the 2 read below must come from the run state.
    GameGlobal::getInstance()->setHeroJumpCount(0);
    hero->setCurrentState(BaseHero::RUN);
    run(2);
    EXPECT_EQ(GameGlobal::getInstance()->getHeroJumpCount(), 2);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 100);
    EXPECT_EQ(roleMovement(hero), "run");
}

TEST_F(HeroTest, FlyingClimbsAtAFixedStep) {
    struct Case {
        bool wallInFront;
        float climbPerCall;
        float xPerCall;
    };
    // The distance the world scrolls in one frame: 486 / 60 = 8.1. A hero held by a wall is
    // carried left by this much per call, 32.4 over the four measured calls.
    const float scroll = 486.0f * kDt;
    for (const Case& c : {Case{false, 5.4f, 0.0f}, Case{true, 8.9f, -scroll}}) {
        SCOPED_TRACE(c.wallInFront);
        BaseHero* hero = makeHero();
        hero->setRightColliderCell(c.wallInFront);
        hero->setCurrentState(BaseHero::JUMP3);
        run(1);
        EXPECT_EQ(roleMovement(hero), "fei");
        // Taken after the entry frame, so just the four climbing calls are measured.
        const eng::Vec2 start = hero->getPosition();
        run(4);
        EXPECT_NEAR(hero->getPositionY(), start.y + 4 * c.climbPerCall, kEps);
        EXPECT_NEAR(hero->getPositionX(), start.x + 4 * c.xPerCall, 1e-2f);
        hero->removeFromParent();
    }
}

TEST_F(HeroTest, FlyingStopsAtTheCeiling) {
    BaseHero* hero = makeHero();
    hero->setPosition(200, 435);  // ceiling at 480 − 42.5
    hero->setCurrentState(BaseHero::JUMP3);
    run(1);
    run(1);
    // The ceiling is compared before the climb: 435 is below 437.5, so a full step of 5.4 is still
    // taken and ends above it, at 440.4. From there the later calls add nothing.
    EXPECT_NEAR(hero->getPositionY(), 440.4f, kEps);
    run(10);
    EXPECT_NEAR(hero->getPositionY(), 440.4f, kEps);
}

TEST_F(HeroTest, DashHoldsTheHeroInFlightAndFall) {
    for (BaseHero::HeroState state : {BaseHero::JUMP3, BaseHero::JIANGLUO}) {
        SCOPED_TRACE(state);
        BaseHero* hero = makeHero();
        // Sets the dash flag alone, without bocai, so no flight to the centre interferes and the
        // height shows just the hold.
        hero->setAddSpeed(true);
        hero->setCurrentState(state);
        run(10);
        EXPECT_FLOAT_EQ(hero->getPositionY(), 100);
        hero->removeFromParent();
    }
}

TEST_F(HeroTest, PauseFreezesMovementAndState) {
    BaseHero* hero = makeHero();
    run(2);  // falling
    const eng::Vec2 at = hero->getPosition();
    GameGlobal::getInstance()->setPause(true);
    hero->setCurrentState(BaseHero::JUMP1);
    run(5);
    EXPECT_EQ(hero->getPosition(), at);
    // The setter still accepts JUMP1 during the pause, but the update does not take it up, so the
    // previous state and the movement stay those of the fall.
    EXPECT_EQ(hero->getPreState(), BaseHero::JIANGLUO);
    EXPECT_EQ(roleMovement(hero), "jiangluo");
}

TEST_F(HeroTest, SlowedHeroDriftsLeft) {
    BaseHero* hero = makeHero();
    hero->setSubSpeed(true);
    run(3);
    // Drift and gravity cancel out, which leaves the slow-down's own 2 units per call: 200 becomes
    // 194.
    EXPECT_NEAR(hero->getPositionX(), 200 - 3 * 2.0f, kEps);
}

TEST_F(HeroTest, DeathThenReviveWithFiveSecondsOfGrace) {
    recordEvents({EventName::kJiasudu});
    BaseHero* hero = makeHero();
    GameGlobal& g = *GameGlobal::getInstance();

    hero->stop();
    EXPECT_TRUE(hero->getSiWang());
    EXPECT_TRUE(g.getPause());
    EXPECT_EQ(roleMovement(hero), "siwang");

    // Raised first so that the check below proves resume clears it. A hero revived with the flag
    // up would fly as if a wall were in front of it.
    hero->setRightColliderCell(true);
    hero->resume();
    EXPECT_TRUE(hero->getIsResume());
    EXPECT_FALSE(hero->getSiWang());
    EXPECT_FALSE(g.getPause());
    EXPECT_FALSE(hero->getRightColliderCell());
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JUMP3);
    EXPECT_EQ(posted, std::vector<std::string>{"jiasudu"});

    run(290);  // 4.83 s
    // Still inside the grace time, so this call neither kills the hero nor pauses the game.
    hero->stop();
    EXPECT_FALSE(hero->getSiWang());
    EXPECT_FALSE(g.getPause());

    // Brings the total to 305 frames, about 5.08 s, just past the end of the grace time.
    run(15);
    EXPECT_FALSE(hero->getIsResume());
    hero->stop();
    EXPECT_TRUE(hero->getSiWang());
    EXPECT_TRUE(g.getPause());
}

TEST_F(HeroTest, DeadBodyFallsUnderGravity) {
    BaseHero* hero = makeHero();
    // The speed is shared and carries over between calls, so it needs a known start for the sums
    // below.
    GameGlobal::getInstance()->setHeroFallSpeed(0);
    // Called directly, with no frame stepped. Each call adds gravity and then moves: −1.1, then
    // −2.2, for a total of 3.3.
    hero->stopXiangJiang();
    hero->stopXiangJiang();
    EXPECT_NEAR(hero->getPositionY(), 100 - 1.1f - 2.2f, kEps);
}

TEST_F(HeroTest, ThrowHangsUntilTheReleaseAndNeverDropsTheBucket) {
    struct Case {
        const char* name;
        bool sentFromHud;
        BaseProp::PropType kind;
        bool bucketLaunched;  // otherwise the prop is dropped at the hero
    };
    const Case cases[] = {
        {"bucket", true, BaseProp::SHUITONG, true},
        {"sent banana", true, BaseProp::XIANGJIAO, false},
        {"burr from the map", false, BaseProp::CANGER, false},
    };
    recordEvents({EventName::kSendShuitong});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder keeps its list between cases, so a bucket's event would otherwise count
        // against the next prop.
        posted.clear();
        BaseHero* hero = makeHero();
        BaseProp* prop = BaseProp::create();
        ASSERT_NE(prop, nullptr);
        prop->setType(c.kind);
        // Both kinds are set alike, so the result does not depend on which of them the throw
        // reads.
        prop->setYuanType(c.kind);
        // Hidden and away from the hero, so a drop shows up as a change of both place and
        // visibility.
        prop->setPosition(0, 0);
        prop->setVisible(false);
        scene->addChild(prop);

        hero->setDJC(c.sentFromHud);
        hero->diuDJ(prop);
        // The state changes inside diuDJ, but the throw itself starts with the entry step on the
        // next frame.
        EXPECT_EQ(hero->getCurrentState(), BaseHero::DAOJU);
        EXPECT_TRUE(hero->isJump1_jump2_jump3());
        run(1);
        EXPECT_TRUE(hero->throwing);
        EXPECT_EQ(roleMovement(hero), "diudaoju");

        // The release sits on frame 10 of the throw movement; until then the hero hangs.
        int frames = 0;
        // The limit of 60 frames keeps a release that never comes from looping forever; the check
        // after the loop then fails.
        while (hero->throwing && frames < 60) {
            EXPECT_FLOAT_EQ(hero->getPositionY(), 100);
            EXPECT_FALSE(prop->isVisible());
            run(1);
            ++frames;
        }
        EXPECT_FALSE(hero->throwing);
        // The entry frame was stepped before the loop, so a release on frame 10 leaves at least
        // nine frames to count here.
        EXPECT_GE(frames, 9);
        EXPECT_EQ(hero->heldProp, nullptr);
        EXPECT_FALSE(hero->getDJC());
        EXPECT_EQ(hero->getCurrentState(), BaseHero::JIANGLUO);
        // For the bucket, the throw just posts the event and leaves the prop hidden where it was.
        // The other props are placed at the hero and shown.
        if (c.bucketLaunched) {
            EXPECT_EQ(posted, std::vector<std::string>{"sendShuitong"});
            EXPECT_FALSE(prop->isVisible());
            EXPECT_EQ(prop->getPosition(), eng::Vec2(0, 0));
        } else {
            EXPECT_TRUE(posted.empty());
            EXPECT_TRUE(prop->isVisible());
            EXPECT_EQ(prop->getPosition(), eng::Vec2(200, 100));
        }

        run(2);  // the hero falls again
        EXPECT_LT(hero->getPositionY(), 100);
        hero->removeFromParent();
        prop->removeFromParent();
    }
}

TEST_F(HeroTest, ThrowWithoutAPropIsRefused) {
    BaseHero* hero = makeHero();
    // Lets the hero enter its fall first, so the unchanged state below shows that the null prop
    // was turned away before any state change.
    run(1);
    hero->diuDJ(nullptr);
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JIANGLUO);
    EXPECT_EQ(hero->heldProp, nullptr);
}

TEST_F(HeroTest, CollisionRectanglesGrowWithScale) {
    struct Case {
        float scale;
        eng::Rect body, bottom, right, top;
    };
    // With s as the scaled side (85, then 127.5), the body is centred on the hero, 100 − 42.5 =
    // 57.5. The bottom strip starts s / 1.5 below the centre and stays 20 high at both scales. The
    // right one starts at the centre and is 0.6 s wide: 51, then 76.5. The top one is offset by s
    // / 4 both ways and is s − s / 1.5 wide and 0.75 s high.
    const Case cases[] = {
        {1.0f, {57.5f, 157.5f, 85, 85}, {57.5f, 200 - 85 / 1.5f, 85, 20}, {100, 157.5f, 51, 85},
         {121.25f, 221.25f, 85 - 85 / 1.5f, 63.75f}},
        {1.5f, {36.25f, 136.25f, 127.5f, 127.5f}, {36.25f, 200 - 127.5f / 1.5f, 127.5f, 20},
         {100, 136.25f, 76.5f, 127.5f}, {131.875f, 231.875f, 127.5f - 127.5f / 1.5f, 95.625f}},
    };
    BaseHero* hero = makeHero();
    hero->setPosition(100, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        hero->setScale(c.scale);
        // The same unscaled 85 is passed at both scales, so the hero's own scale must be applied
        // inside these methods.
        const std::pair<eng::Rect, eng::Rect> pairs[] = {{hero->getRect(85, 85), c.body},
                                                         {hero->getButtomRect(85, 85), c.bottom},
                                                         {hero->getRightRect(85, 85), c.right},
                                                         {hero->getTopRect(85, 85), c.top}};
        for (const auto& [got, want] : pairs) {
            EXPECT_NEAR(got.origin.x, want.origin.x, kEps);
            EXPECT_NEAR(got.origin.y, want.origin.y, kEps);
            EXPECT_NEAR(got.size.width, want.size.width, kEps);
            EXPECT_NEAR(got.size.height, want.size.height, kEps);
        }
    }
}

// Power-ups ------------------------------------------------------------------------------------

TEST_F(HeroTest, EffectMovementFollowsThePowerUpCombination) {
    using Op = void (BaseHero::*)();
    struct Case {
        const char* name;
        std::vector<Op> ops;
        const char* effect;
    };
    // A dash brings its own magnet. Ending a magnet item during a dash therefore changes nothing,
    // while the end of the dash takes the magnet away and leaves "hudun" or "kongxian". Order does
    // not matter when both a shield and a magnet are started.
    const Case cases[] = {
        {"nothing", {}, "kongxian"},
        {"shield", {&BaseHero::hudun}, "hudun"},
        {"magnet", {&BaseHero::citie}, "citie"},
        {"shield then magnet", {&BaseHero::hudun, &BaseHero::citie}, "citieAndhudun"},
        {"magnet then shield", {&BaseHero::citie, &BaseHero::hudun}, "citieAndhudun"},
        {"dash", {&BaseHero::bocai}, "citieAndbocai"},
        {"shield during dash", {&BaseHero::bocai, &BaseHero::hudun}, "citieAndbocaiAndhudun"},
        {"dash while shielded", {&BaseHero::hudun, &BaseHero::bocai}, "citieAndbocaiAndhudun"},
        {"shield dropped during dash", {&BaseHero::bocai, &BaseHero::hudun, &BaseHero::close_hudun}, "citie"},
        {"magnet item during dash", {&BaseHero::bocai, &BaseHero::citie}, "citieAndbocai"},
        {"magnet ends during dash", {&BaseHero::bocai, &BaseHero::close_citie}, "citieAndbocai"},
        {"magnet, shield, magnet ends", {&BaseHero::citie, &BaseHero::hudun, &BaseHero::close_citie}, "hudun"},
        {"... then shield ends",
         {&BaseHero::citie, &BaseHero::hudun, &BaseHero::close_citie, &BaseHero::close_hudun},
         "kongxian"},
        {"dash ends", {&BaseHero::bocai, &BaseHero::close_bocai}, "kongxian"},
        {"dash ends while shielded", {&BaseHero::hudun, &BaseHero::bocai, &BaseHero::close_bocai}, "hudun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseHero* hero = makeHero();
        // No frame is stepped between the calls, so each one must update the effect movement
        // itself.
        for (Op op : c.ops) (hero->*op)();
        EXPECT_EQ(effectMovement(hero), c.effect);
        hero->removeFromParent();
    }
}

TEST_F(HeroTest, DashFliesToTheCentreWithTheMagnetAndEndsFalling) {
    GameGlobal& g = *GameGlobal::getInstance();
    BaseHero* hero = makeHero();
    // A running skill's speed, there to show that the dash replaces it and does not add to it: 486
    // + 1000 = 1486, not 1986.
    g.setJinengAddSpeed(500);
    hero->bocai();
    EXPECT_TRUE(hero->getAddSpeed());
    EXPECT_TRUE(hero->getCiTie());
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JUMP3);
    EXPECT_FLOAT_EQ(g.getAddSpeed(), 1000);
    EXPECT_FLOAT_EQ(g.getJinengAddSpeed(), 0);
    EXPECT_FLOAT_EQ(g.getSpeed(), 1486);

    run(18);  // 0.3 s to the centre; the bob has been climbing meanwhile
    EXPECT_NEAR(hero->getPositionX(), 400, 0.5f);
    EXPECT_GT(hero->getPositionY(), 240);

    hero->close_bocai();
    EXPECT_FALSE(hero->getAddSpeed());
    EXPECT_FALSE(hero->getCiTie());
    EXPECT_FLOAT_EQ(g.getAddSpeed(), 0);
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JIANGLUO);
    // The flight and the bob must both be stopped here, or they would go on moving the falling
    // hero.
    EXPECT_EQ(hero->getNumberOfRunningActions(), 0u);
}

TEST_F(HeroTest, SecondStartOfAPowerUpIsIgnored) {
    BaseHero* hero = makeHero();
    hero->bocai();
    run(10);
    // Moves the hero out of flight by hand. A second dash that was let through would put it back
    // into JUMP3.
    hero->setCurrentState(BaseHero::JIANGLUO);
    hero->bocai();
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JIANGLUO);

    hero->jisu();
    run(13);
    // Compared before and after the second call with no frame between, so a newly started scale
    // action would raise the count.
    const size_t actions = hero->getNumberOfRunningActions();
    hero->jisu();
    EXPECT_EQ(hero->getNumberOfRunningActions(), actions);
}

TEST_F(HeroTest, DashEndKeepsTheScaleAnEnlargementHadReached) {
    struct Case {
        int framesBeforeDash;
        bool finished;
    };
    // The scale takes 12 frames, so 13 lets it finish while 6 stops it about halfway, near 1.25.
    for (const Case& c : {Case{13, true}, Case{6, false}}) {
        SCOPED_TRACE(c.framesBeforeDash);
        BaseHero* hero = makeHero();
        hero->jisu();
        run(c.framesBeforeDash);
        hero->bocai();
        // Ending the dash stops the hero's running actions, the enlargement among them. A scale
        // caught halfway stays there, as the 20 further frames show.
        hero->close_bocai();
        const float reached = hero->getScale();
        run(20);
        EXPECT_FLOAT_EQ(hero->getScale(), reached);
        if (c.finished) {
            EXPECT_FLOAT_EQ(reached, 1.5f);
        } else {
            EXPECT_GT(reached, 1.0f);
            EXPECT_LT(reached, 1.5f);
        }
        // The flag stays up even when the scale stopped early, so a later close_jisu still has an
        // enlargement to undo.
        EXPECT_TRUE(hero->getBianDa());
        hero->removeFromParent();
    }
}

TEST_F(HeroTest, EnlargementScalesInAndOutOverAFifthOfASecond) {
    BaseHero* hero = makeHero();
    hero->jisu();
    // The scale action lasts 12 frames at 1/60 s; the thirteenth is a spare.
    run(13);
    EXPECT_FLOAT_EQ(hero->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(hero->getSize(85, 85).width, 127.5f);
    hero->close_jisu();
    // The flag drops as soon as the call is made, while the scale needs its own 0.2 s to get back.
    EXPECT_FALSE(hero->getBianDa());
    run(13);
    EXPECT_FLOAT_EQ(hero->getScale(), 1.0f);
}

}  // namespace
