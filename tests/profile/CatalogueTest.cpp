/*
 * Pins down the rules behind levels, pets and new profiles by setting a value and reading back
 * what was derived from it. The role tests need no assets. The pet tests share one fixture that
 * points the FileUtils singleton at the real asset folder, because setPetID fills in names and
 * skill texts that depend on the active overlays. The user tests then check the fourteen pets as a
 * list, first as init leaves them and then after sorting, when a pet's position no longer follows
 * from its id.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/FileUtils.h"
#include "profile/PetInfo.h"
#include "profile/RoleInfo.h"
#include "profile/User.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

// Pet names and skill texts come from the game's text table.
class ProfilePetInfo : public ::testing::Test {
protected:
    // The overlay list is emptied before each test as well as after it, so the Chinese texts
    // expected below do not depend on what ran earlier in the process.
    void SetUp() override {
        files.setAssetRoot(RUNNER_SOURCE_DIR "/assets");
        files.setOverlays({});
    }
    // FileUtils is a singleton, so the English overlay set by one test would otherwise still be
    // active in the next.
    void TearDown() override { files.setOverlays({}); }
    eng::FileUtils& files = eng::FileUtils::getInstance();
};

// The old level's remainder by four picks the attribute: 1 raises citie by 0.2, 2 raises cnl by 5,
// 3 raises jbbj by 5 and 0 raises chongci by 0.2. C++ remainders keep the sign, so -1 % 4 is -1
// and raises nothing, while -4 % 4 is 0 and raises chongci just as 80 does.
TEST(ProfileRoleInfo, LevelChangeRaisesTheAttributeOfTheOldLevel) {
    const struct {
        int oldLevel;
        float citie, chongci;
        int cnl, jbbj;
    } cases[] = {
        {1, 2.4f, 2.2f, 5, 5},   {2, 2.2f, 2.2f, 10, 5}, {3, 2.2f, 2.2f, 5, 10}, {0, 2.2f, 2.4f, 5, 5},
        {80, 2.2f, 2.4f, 5, 5},  {-1, 2.2f, 2.2f, 5, 5}, {-4, 2.2f, 2.4f, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldLevel);
        RoleInfo role;
        // This call is a level change too and may raise an attribute itself, so the starting
        // values are set after it. Setting them earlier would mix two raises.
        role.setCurrentLevl(c.oldLevel);
        role.setCitie(2.2f);
        role.setChongci(2.2f);
        role.setCnl(5);
        role.setJbbj(5);
        role.setCurrentLevl(80);  // the new level never matters
        EXPECT_EQ(role.getCurrentLevl(), 80);
        EXPECT_FLOAT_EQ(role.getCitie(), c.citie);
        EXPECT_FLOAT_EQ(role.getChongci(), c.chongci);
        EXPECT_EQ(role.getCnl(), c.cnl);
        EXPECT_EQ(role.getJbbj(), c.jbbj);
    }
}

// Money is half the level rounded down and score is one more than that, but only from level 2 on:
// 79 gives 39 and 40, while level 1 gives 0 and 0. Negative levels give 0 for both.
TEST(ProfileRoleInfo, LevelBonuses) {
    const struct {
        int level, money, score;
    } cases[] = {{-3, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 1, 2}, {3, 1, 2}, {79, 39, 40}, {80, 40, 41}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        RoleInfo role;
        role.setCurrentLevl(c.level);
        EXPECT_EQ(role.getMoneyAdd(), c.money);
        EXPECT_EQ(role.getDeFenAdd(), c.score);
    }
}

// The value moves by a fixed step per level, and the step differs by pet: pet 1 loses 0.5 seconds
// (24.5, 24.0, 19.5 at level 10), pet 4 loses 1, pet 9 gains 2 percent. Percentages are cut, not
// rounded: pet 12 gains 1.5 per level, so level 10 gives 48.5 + 15 = 63.5, shown as 63.
TEST_F(ProfilePetInfo, SkillValueAndTextForEveryPet) {
    const struct {
        float atLevel0;
        const char *text0, *text1, *text10;
    } pets[14] = {
        {24.5f, "冷却24.5秒", "冷却24.0秒", "冷却19.5秒"}, {18.5f, "冷却18.5秒", "冷却18.0秒", "冷却13.5秒"},
        {20.5f, "冷却20.5秒", "冷却20.0秒", "冷却15.5秒"}, {15.0f, "冷却15.0秒", "冷却14.0秒", "冷却5.0秒"},
        {18.5f, "冷却18.5秒", "冷却18.0秒", "冷却13.5秒"}, {15.0f, "冷却15.0秒", "冷却14.0秒", "冷却5.0秒"},
        {19.0f, "冷却19.0秒", "冷却18.0秒", "冷却9.0秒"},  {16.0f, "冷却16.0秒", "冷却15.0秒", "冷却6.0秒"},
        {19.0f, "19%几率", "21%几率", "39%几率"},           {17.0f, "冷却17.0秒", "冷却16.0秒", "冷却7.0秒"},
        {16.0f, "冷却16.0秒", "冷却15.0秒", "冷却6.0秒"},  {48.5f, "48%几率", "50%几率", "63%几率"},
        {21.0f, "冷却21.0秒", "冷却20.0秒", "冷却11.0秒"}, {19.0f, "冷却19.0秒", "冷却18.0秒", "冷却9.0秒"},
    };
    for (int id = 1; id <= 14; ++id) {
        SCOPED_TRACE(id);
        const auto& want = pets[id - 1];
        PetInfo pet("阿呆", "星星额外加分", 0, false);
        pet.setPetID(id);
        EXPECT_FLOAT_EQ(pet.getCTime(), want.atLevel0);
        EXPECT_EQ(pet.getJNDesc(), want.text0);
        pet.setLevl(1);
        EXPECT_EQ(pet.getJNDesc(), want.text1);
        pet.setLevl(10);
        EXPECT_EQ(pet.getJNDesc(), want.text10);
    }
}

// Ids run from 1 to 14. Outside that range setPetID leaves the constructor's name and skill name
// alone, and grade, rank and skill value stay empty or zero.
TEST_F(ProfilePetInfo, UnknownIdKeepsStoredValues) {
    for (int id : {0, 15, -3}) {
        SCOPED_TRACE(id);
        PetInfo pet("阿呆", "星星额外加分", 1, false);
        pet.setPetID(id);
        EXPECT_EQ(pet.getName(), "阿呆");
        EXPECT_EQ(pet.getJiNengName(), "星星额外加分");
        EXPECT_EQ(pet.getpetGrade(), "");
        EXPECT_EQ(pet.getXYD(), 0);
        EXPECT_FLOAT_EQ(pet.getCTime(), 0.0f);
    }
    // The counterpart: with a known id the catalogue's name and skill name replace those given to
    // the constructor.
    PetInfo known("阿呆", "星星额外加分", 1, false);
    known.setPetID(8);
    EXPECT_EQ(known.getName(), "战斗瓢虫");
    EXPECT_EQ(known.getJiNengName(), "破坏障碍物");
    EXPECT_EQ(known.getpetGrade(), "b.png");
    EXPECT_EQ(known.getXYD(), 2);
}

TEST_F(ProfilePetInfo, TheEnglishOverlayNamesThePets) {
    // The overlay has to be in place before setPetID looks the texts up.
    files.setOverlays({"en"});
    PetInfo pet("阿呆", "星星额外加分", 1, false);
    pet.setPetID(8);
    EXPECT_EQ(pet.getName(), "Battle Bug");
    EXPECT_EQ(pet.getJiNengName(), "Smash obstacles");
    EXPECT_EQ(pet.getJNDesc(), "Every 15.0 s");
    // Changing the id of the same object refreshes its text. The level stays 1, hence 19 + 2 = 21
    // percent.
    pet.setPetID(9);
    EXPECT_EQ(pet.getJNDesc(), "21% chance");
}

TEST(ProfileUser, NewProfile) {
    User user;
    // Values that a new profile does not have, so the checks below show that init resets an object
    // already in use.
    user.goldenNumber = 5;
    user.taskList.emplace_back("jump", true);
    user.init();
    EXPECT_EQ(user.goldenNumber, 100000);
    EXPECT_TRUE(user.taskList.empty());
    ASSERT_EQ(user.petList.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(user.petList[static_cast<size_t>(i)].getPetId(), i + 1);
        EXPECT_EQ(user.petList[static_cast<size_t>(i)].getLevl(), i == 13 ? 1 : 0);
    }
    ASSERT_EQ(user.beibaoList.size(), 3u);
    for (const auto& slot : user.beibaoList) {
        EXPECT_EQ(slot.getSID(), ShopInfo::kEmptySlot);
        EXPECT_TRUE(slot.getCan_zb());
        EXPECT_EQ(slot.getPos(), -1);
    }
    EXPECT_EQ(user.roleList.size(), 1u);
    EXPECT_EQ(user.getSelect_Role(), 0);
}

// Lookup by index means pet id minus one, whatever the order of petList. getIndex translates such
// an index into the current position, and an index outside 0 to 13 falls back to pet 14 with one
// log line.
TEST(ProfileUser, PetLookUpFollowsSorting) {
    User user;
    user.petList[9].setLock(true);  // pet 10, rank 2: first once sorted
    user.sortPet();
    EXPECT_EQ(user.petList[0].getPetId(), 10);
    // Then by grade rank, highest first.
    for (size_t p = 2; p < user.petList.size(); ++p)
        EXPECT_GE(user.petList[p - 1].getXYD(), user.petList[p].getXYD());
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(user.getPetInfo(i).getPetId(), i + 1);
        EXPECT_EQ(user.petList[static_cast<size_t>(user.getIndex(i))].getPetId(), i + 1);
    }
    testsupport::LogCapture log;
    EXPECT_EQ(user.getPetInfo(14).getPetId(), 14);
    EXPECT_EQ(user.getPetInfo(-1).getPetId(), 14);
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
