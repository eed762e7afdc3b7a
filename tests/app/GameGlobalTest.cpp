/*
 * Checks how the game-wide state object adds up its speed, what init() resets and when MyLog
 * writes. All tests work on the one instance of the process, so each puts back what it changed
 * where a later test could trip over it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameGlobal.h"
#include "profile/User.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

TEST(AppGameGlobal, SpeedIsTheSumOfItsTerms) {
    GameGlobal* g = GameGlobal::getInstance();
    const struct {
        const char* what;
        float add, map, mogu, jineng, expected;
    } cases[] = {
        {"start of a run", 0, 20, 0, 0, 486},
        {"dash", 1000, 20, 0, 0, 1486},
        {"mushroom bounce", 0, 20, 500, 0, 986},
        {"role skill", 0, 20, 0, 500, 986},
        {"after two ramps, dash and bounce", 1000, 30, 500, 0, 1996},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the terms of the previous case. The expected values contain a fixed 466 besides
        // the four terms: 466 + 20 = 486 at the start, 466 + 1000 + 30 + 500 = 1996 in the last
        // case.
        g->init();
        g->setAddSpeed(c.add);
        g->setMapSpeed(c.map);
        g->setmoguSpeed(c.mogu);
        g->setJinengAddSpeed(c.jineng);
        EXPECT_FLOAT_EQ(g->getSpeed(), c.expected);
    }
    g->init();
}

TEST(AppGameGlobal, InitResetsTheRunButNotTheProcess) {
    GameGlobal* g = GameGlobal::getInstance();
    User* user = g->user;
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(g->shopList.size(), 10u);
    g->chaseSpeedX = 0.04f;
    g->giftBagOnLaunch = false;
    g->giftBagShowCount = 2;
    g->roleInfo.setCurrentLevl(80);
    g->shopList[4].setNumber(3);
    g->setPause(true);
    g->setScore(50);
    g->setHeroJumpCount(0);
    g->setisLog(false);
    g->isCounting = false;
    g->coinShopFromMenu = true;

    // Run twice, since a repeated reset must give the same result as a single one.
    g->init();
    g->init();

    // Compares the pointer: the profile object itself stays, it is not built anew. Values up to
    // the shop count survive; those from the pause flag on are reset.
    EXPECT_EQ(g->user, user);
    EXPECT_FLOAT_EQ(g->chaseSpeedX, 0.04f);
    EXPECT_FALSE(g->giftBagOnLaunch);
    EXPECT_EQ(g->giftBagShowCount, 2);
    EXPECT_EQ(g->roleInfo.getCurrentLevl(), 80);
    EXPECT_EQ(g->shopList[4].getNumber(), 3);
    EXPECT_FALSE(g->getPause());
    EXPECT_EQ(g->getScore(), 0);
    EXPECT_EQ(g->getHeroJumpCount(), 2);
    EXPECT_TRUE(g->getisLog());
    EXPECT_TRUE(g->isCounting);
    EXPECT_FALSE(g->coinShopFromMenu);
    EXPECT_FLOAT_EQ(g->getGravity(), 1.1f);
    EXPECT_FLOAT_EQ(g->getHeroFallSpeed(), -1.8f);
    EXPECT_FLOAT_EQ(g->getHeroTransfromSpeedX(), 10.0f);

    // init() keeps these two, so they have to be put back by hand.
    g->roleInfo.setCurrentLevl(1);
    g->shopList[4].setNumber(0);
}

TEST(AppGameGlobal, MyLogWritesOnlyWhileLoggingIsOn) {
    GameGlobal* g = GameGlobal::getInstance();
    const char buffer[] = "<level>\n</level>";
    const auto logAll = [&] {
        g->MyLog("text %s", std::string("abc"));
        g->MyLog("int %d", -7);
        g->MyLog("float %.2f", 1.25f);
        g->MyLog("%s", buffer);
    };
    {
        testsupport::LogCapture log;
        logAll();
        // The buffer's line break stays inside one entry, so four calls give four lines.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"text abc", "int -7", "float 1.25", buffer}));
    }
    testsupport::LogCapture log;
    g->setisLog(false);
    logAll();
    g->setisLog(true);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
