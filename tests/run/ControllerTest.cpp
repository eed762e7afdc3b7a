// A game controller in a run: its buttons reach the HUD's buttons the way the keys do.
#include "actors/BaseHero.h"
#include "profile/User.h"
#include "tests/run/RunFixture.h"

namespace {
constexpr int kShield = 1;  // an item whose use changes nothing but the hero's power-ups
}  // namespace

TEST_F(RunFixture, ControllerJumpsAndFliesWhileHeldAndPauses) {
    startRun("flat");
    driver.runFrames(60);  // landed and running
    BaseHero* hero = run->getHero();
    ASSERT_EQ(hero->getCurrentState(), BaseHero::RUN);

    driver.keyPress(eng::KeyCode::PadSouth);
    driver.runFrames(1);
    EXPECT_EQ(run->getHud()->getJumpCount(), 1);
    driver.keyRelease(eng::KeyCode::PadSouth);
    driver.runFrames(1);

    for (eng::KeyCode fly : {eng::KeyCode::PadEast, eng::KeyCode::PadLeftShoulder, eng::KeyCode::PadRightShoulder}) {
        SCOPED_TRACE(int(fly));
        run->getHud()->set_tl(100);
        driver.keyPress(fly);
        driver.runFrames(10);  // high enough that letting go is a fall, not a landing
        EXPECT_EQ(hero->getCurrentState(), BaseHero::JUMP3);
        driver.keyRelease(fly);
        driver.runFrames(1);
        EXPECT_EQ(hero->getCurrentState(), BaseHero::JIANGLUO);
    }
    // The run's own buttons are worked directly, never through the menus' focus.
    for (eng::KeyCode k : {eng::KeyCode::PadDown, eng::KeyCode::PadDown}) driver.keyPress(k);
    driver.runFrames(1);
    EXPECT_EQ(eng::Director::getInstance().getMenuFocus().getFocused(), nullptr);

    driver.keyPress(eng::KeyCode::PadStart);
    driver.runFrames(1);
    EXPECT_TRUE(global()->getPause());
}

TEST_F(RunFixture, ControllerUsesTheItemsInTheOrderTheyStandOnScreen) {
    User& user = *GameGlobal::getInstance()->user;
    const auto saved = user.beibaoList;
    struct Case {
        eng::KeyCode button;
        size_t slot;  // slot 0 stands lowest
    };
    const Case cases[] = {{eng::KeyCode::PadUp, 2}, {eng::KeyCode::PadLeft, 1}, {eng::KeyCode::PadRight, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        for (ShopInfo& slot : user.beibaoList) slot.setSID(kShield);
        startRun("flat");
        driver.runFrames(60);
        driver.keyPress(c.button);
        driver.runFrames(1);
        for (size_t i = 0; i < user.beibaoList.size(); ++i)
            EXPECT_EQ(user.beibaoList[i].getSID(), i == c.slot ? ShopInfo::kEmptySlot : kShield) << "slot " << i;
    }
    user.beibaoList = saved;
}
