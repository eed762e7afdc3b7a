/*
 * Checks what sets the three hero kinds apart: what the factory builds, and how the skill of each
 * starts and ends. A test raises the skill flag, enters the JINENG state and steps a frame,
 * because the entry work happens in the hero's update and not in the setter. Results are read from
 * the movement names of the two armatures, the extra speed held in GameGlobal and the posted
 * events. A skill can end through close_jineng, through an event in its own movement, or on entry
 * when a dash is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/BaseHero.h"
#include "actors/ChaseFactory.h"
#include "actors/BaseChase.h"
#include "actors/HeroFactory.h"
#include "app/EventNames.h"
#include "tests/actors/HeroFixture.h"

namespace {

class HeroKindsTest : public ActorFixture {
protected:
    BaseHero* makeHero(int type) {
        BaseHero* hero = HeroFactory::create(type);
        EXPECT_NE(hero, nullptr);
        hero->setPosition(400, 100);
        scene->addChild(hero);
        return hero;
    }

    /// What the HUD's skill button does.
    static void startSkill(BaseHero* hero) {
        // The flag and the state are separate. A fall or a dash changes the state and leaves the
        // flag up, so a later landing can enter JINENG again.
        hero->setIsJiNeng(true);
        hero->setCurrentState(BaseHero::JINENG);
    }

    static std::string roleMovement(const BaseHero* hero) {
        return hero->getRole()->getAnimation()->getCurrentMovementID();
    }
    static std::string effectMovement(const BaseHero* hero) {
        return hero->getTeXiao()->getAnimation()->getCurrentMovementID();
    }
    static float skillSpeed() { return GameGlobal::getInstance()->getJinengAddSpeed(); }
};

TEST_F(HeroKindsTest, FactoryBuildsEachKindAndNothingElse) {
    struct Case {
        int type;
        const char* role;
    };
    // The first two kinds share one armature name, so the type check is what tells them apart.
    for (const Case& c : {Case{2000, "hero"}, Case{2001, "hero"}, Case{2002, "doubi"}}) {
        SCOPED_TRACE(c.type);
        BaseHero* hero = makeHero(c.type);
        EXPECT_EQ(hero->getType(), c.type);
        EXPECT_EQ(hero->getCurrentState(), BaseHero::JIANGLUO);
        ASSERT_NE(hero->getRole(), nullptr);
        EXPECT_EQ(hero->getRole()->getArmatureData()->name, c.role);
        EXPECT_EQ(hero->getRole()->getParent(), hero);
        EXPECT_EQ(hero->getRole()->getPosition(), eng::Vec2(42.5f, 42.5f));
        ASSERT_NE(hero->getTeXiao(), nullptr);
        EXPECT_EQ(hero->getTeXiao()->getParent(), hero);
        EXPECT_EQ(hero->getTeXiao()->getLocalZOrder(), 100);
        EXPECT_EQ(hero->getTeXiao()->getPosition(), eng::Vec2(42.5f, 42.5f));
        EXPECT_EQ(effectMovement(hero), "kongxian");
    }
    // 1999 and 2003 sit just outside the valid range of 2000 to 2002, so a bound that is off by
    // one would show here.
    for (int type : {0, 1999, 2003, 10001}) EXPECT_EQ(HeroFactory::create(type), nullptr) << type;
}

TEST_F(HeroKindsTest, NianSpeedsTheWorldUpWithTheMatchingEffect) {
    struct Case {
        bool magnet, shield;
        const char* during;
        const char* after;
    };
    // Power-ups outlast the skill: their names are joined to "jineng" while it runs, and the
    // effect falls back to them alone when it ends. With both active, the end gives
    // "citieAndhudun" and not "kongxian".
    const Case cases[] = {
        {false, false, "jineng", "kongxian"},
        {true, false, "jinengAndcitie", "citie"},
        {false, true, "jinengAndhudun", "hudun"},
        {true, true, "jinengAndhudunAndcitie", "citieAndhudun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during);
        BaseHero* hero = makeHero(HeroFactory::NIAN);
        if (c.magnet) hero->citie();
        if (c.shield) hero->hudun();
        startSkill(hero);
        step(1);
        EXPECT_FLOAT_EQ(skillSpeed(), 500);
        // The base scroll speed of 486 plus the skill's 500.
        EXPECT_FLOAT_EQ(GameGlobal::getInstance()->getSpeed(), 986);
        EXPECT_EQ(roleMovement(hero), "jineng");
        EXPECT_EQ(effectMovement(hero), c.during);

        hero->close_jineng();
        EXPECT_FALSE(hero->getIsJiNeng());
        EXPECT_FLOAT_EQ(skillSpeed(), 0);
        EXPECT_EQ(effectMovement(hero), c.after);
        // Takes this hero out of the scene so that it does not update beside the next case's hero,
        // since both would act on the same GameGlobal.
        hero->removeFromParent();
    }
}

TEST_F(HeroKindsTest, NianSkillEndsAtOnceDuringADash) {
    BaseHero* hero = makeHero(HeroFactory::NIAN);
    hero->bocai();
    startSkill(hero);
    step(1);
    // The dash is already on when the entry step runs, so that step clears the flag, adds no speed
    // and leaves the role movement alone.
    EXPECT_FALSE(hero->getIsJiNeng());
    EXPECT_FLOAT_EQ(skillSpeed(), 0);
    EXPECT_NE(roleMovement(hero), "jineng");
    EXPECT_EQ(effectMovement(hero), "citieAndbocai");
}

TEST_F(HeroKindsTest, DashStartedDuringNianSkillCancelsIt) {
    BaseHero* hero = makeHero(HeroFactory::NIAN);
    startSkill(hero);
    step(1);
    ASSERT_FLOAT_EQ(skillSpeed(), 500);

    hero->bocai();
    // The dash takes the skill's speed away at once but leaves the flag set. The flag is cleared
    // on the next entry into JINENG, which finds the dash still running.
    EXPECT_FLOAT_EQ(skillSpeed(), 0);
    EXPECT_TRUE(hero->getIsJiNeng());
    hero->setCurrentState(BaseHero::JINENG);  // the next landing while the skill flag is set
    step(1);
    EXPECT_FALSE(hero->getIsJiNeng());
    EXPECT_FLOAT_EQ(skillSpeed(), 0);
}

TEST_F(HeroKindsTest, ChaZiMoSkillEndsWithTheYangEventAndMakesTheChaserASheep) {
    recordEvents({EventName::kBianyang});
    BaseChase* chaser = ChaseFactory::create(BaseChase::TUFEI);
    ASSERT_NE(chaser, nullptr);
    scene->addChild(chaser);
    BaseHero* hero = makeHero(HeroFactory::CHAZIMO);
    // Set by hand so that the end of the skill has a value to reset: 500 must be back at 0 below.
    GameGlobal::getInstance()->setJinengAddSpeed(500);

    startSkill(hero);
    step(1);
    EXPECT_EQ(roleMovement(hero), "jineng");
    // Entering the skill posts nothing; the post comes from the event inside the movement.
    EXPECT_TRUE(posted.empty());

    // The "yang" event sits on frame 45 of the skill movement.
    step(50);
    // By now 51 frames have been stepped since the skill was requested, which leaves a margin past
    // the event.
    EXPECT_EQ(posted, std::vector<std::string>{"bianyang"});
    EXPECT_FALSE(hero->getIsJiNeng());
    EXPECT_FLOAT_EQ(skillSpeed(), 0);
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_YANG);

    hero->close_jineng();  // the HUD's 1.5-s timer as well: a second post, nothing more changes
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_YANG);
}

TEST_F(HeroKindsTest, DouBiGrowsForTheSkillAndShrinksAtItsEnd) {
    BaseHero* hero = makeHero(HeroFactory::DOUBI);
    startSkill(hero);
    // One frame for the entry step, then 13 for a scale action of 0.2 s, which is 12 frames and
    // one spare.
    step(14);
    EXPECT_EQ(roleMovement(hero), "jineng");
    EXPECT_TRUE(hero->getBianDa());
    EXPECT_FLOAT_EQ(hero->getScale(), 1.5f);

    hero->close_jineng();
    EXPECT_FALSE(hero->getIsJiNeng());
    EXPECT_FALSE(hero->getBianDa());
    step(13);
    EXPECT_FLOAT_EQ(hero->getScale(), 1.0f);
}

TEST_F(HeroKindsTest, DouBiSkillOverAnEnlargementItem) {
    BaseHero* hero = makeHero(HeroFactory::DOUBI);
    hero->jisu();  // the item
    step(13);
    ASSERT_FLOAT_EQ(hero->getScale(), 1.5f);

    startSkill(hero);
    step(1);
    // The hero is already enlarged, so the skill's entry step leaves the scale as it is.
    EXPECT_EQ(hero->getNumberOfRunningActions(), 0u);  // no second scale action
    hero->close_jineng();  // shrinks although the item's time is not over
    step(13);
    EXPECT_FLOAT_EQ(hero->getScale(), 1.0f);
    hero->close_jisu();  // the item's own end
    step(13);
    EXPECT_FLOAT_EQ(hero->getScale(), 1.0f);
}

TEST_F(HeroKindsTest, SkillEntryRunsAgainAfterAFall) {
    BaseHero* hero = makeHero(HeroFactory::DOUBI);
    startSkill(hero);
    step(1);
    hero->close_jisu();  // leave room to see the entry step grow the hero again
    hero->setCurrentState(BaseHero::JIANGLUO);  // walked off an edge
    step(2);
    // With the enlarged flag down, its return to true below can come from nothing but the second
    // entry step. The fall in between makes JINENG a real change of state, not a repeat.
    EXPECT_FALSE(hero->getBianDa());
    hero->setCurrentState(BaseHero::JINENG);  // landed while the skill flag is set
    step(1);
    EXPECT_TRUE(hero->getBianDa());
}

}  // namespace
