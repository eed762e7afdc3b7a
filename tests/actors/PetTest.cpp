/*
 * Checks which movement each kind of pet shows and which event its skill posts. The factory turns
 * a type number into a pet with its movement already playing, and `jineng` then posts at most one
 * event per call. No pet is put into the scene and no test steps a frame, so everything observed
 * happens inside the calls themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "actors/BasePet.h"
#include "actors/PetFactory.h"
#include "app/EventNames.h"
#include "tests/actors/HeroFixture.h"

namespace {

class PetTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        // The recorder hears just the names listed here, so an empty list below means none of
        // these seven was posted.
        recordEvents({EventName::kJiasudu, EventName::kHudun, EventName::kBianda, EventName::kCwct,
                      EventName::kZhandouji, EventName::kJinlaoban, EventName::kPuQiao});
    }
    static std::string movement(const BasePet* pet) { return pet->getAnimation()->getCurrentMovementID(); }
};

TEST_F(PetTest, EachKindShowsItsMovementAndPostsItsSkill) {
    struct Case {
        int type;
        const char* movement;
        const char* event;  // nullptr: no skill
    };
    // Kind 12 is left out because its skill depends on a random draw; it has its own test. Kind 14
    // shares its movement with kind 0 but has no skill.
    const Case cases[] = {
        {0, "wenzi", "jiasudu"},     {1, "xuehua", "jinlaoban"},   {2, "taiyang", "hudun"},
        {3, "yun", "jinlaoban"},     {4, "hudie", "cwct"},         {5, "yingguangban", "puQiao"},
        {6, "feichuan", "jinlaoban"}, {7, "jiachong", "zhandouji"}, {8, "xingxing", nullptr},
        {9, "huahua", "bianda"},     {10, "mumu", "jinlaoban"},    {11, "xiaoyu", nullptr},
        {13, "bianbian", nullptr},   {14, "wenzi", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BasePet* pet = PetFactory::newBasePetInstance(c.type);
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ(pet->getType(), c.type);
        EXPECT_TRUE(pet->getGenSui());
        EXPECT_EQ(movement(pet), c.movement);
        posted.clear();
        // Called twice to show that the skill has no cooldown and is not used up.
        pet->jineng();
        pet->jineng();
        if (c.event) {
            EXPECT_EQ(posted, (std::vector<std::string>{c.event, c.event}));
        } else {
            EXPECT_TRUE(posted.empty());
        }
    }
}

TEST_F(PetTest, KindTwelveEnlargesTheHeroOnThreeDrawsInTen) {
    BasePet* pet = PetFactory::newBasePetInstance(12);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(movement(pet), "zhangyu");
    // A fixed seed makes the draws, and so the measured share, the same on every run.
    srand48(20261223);
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) pet->jineng();
    EXPECT_EQ(std::set<std::string>(posted.begin(), posted.end()), std::set<std::string>{"bianda"});
    // With 20000 draws the standard error is about 0.003, so 0.015 leaves wide room for chance but
    // would catch a share of 0.2 or 0.4.
    EXPECT_NEAR(static_cast<double>(posted.size()) / kDraws, 0.3, 0.015);
}

TEST_F(PetTest, UntypedPetShowsAnyOfTheFourteenMovements) {
    srand48(7);
    std::set<std::string> shown;
    for (int i = 0; i < 300; ++i) {
        BasePet* pet = PetFactory::newBasePetInstance();
        ASSERT_NE(pet, nullptr);
        // The type stays 0 whichever movement was drawn, so it does not tell what an untyped pet
        // looks like.
        EXPECT_EQ(pet->getType(), 0);
        shown.insert(movement(pet));
    }
    // With even draws, 300 pets miss one of 14 movements with a chance of only a few in a billion.
    EXPECT_EQ(shown.size(), 14u);
}

TEST_F(PetTest, FollowsAgainAfterAFetch) {
    BasePet* pet = PetFactory::newBasePetInstance(1);
    pet->setGenSui(false);
    pet->cwControl();
    EXPECT_TRUE(pet->getGenSui());
}

TEST_F(PetTest, UnknownKindShowsTheFirstMovementWithoutASkill) {
    // The values on either side of the known range of 0 to 14.
    for (int type : {-1, 15}) {
        BasePet* pet = PetFactory::newBasePetInstance(type);
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ(movement(pet), "wenzi");
        pet->jineng();
        EXPECT_TRUE(posted.empty());
    }
}

}  // namespace
