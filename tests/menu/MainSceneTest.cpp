#include <climits>

#include "app/EventNames.h"
#include "tests/menu/MenuFixture.h"
#include "ui/menu/BigGilfLayer.h"
#include "ui/menu/PetSelectLayer.h"
#include "ui/menu/ShopMoneyLayer.h"
#include "ui/run/JieSuan.h"

namespace {

class MainSceneTest : public MenuFixture {};

// The profile starts with 2000 coins and no saved items, so badges and slot icons exist but stay
// hidden.
TEST_F(MainSceneTest, FreshProfileShowsNothingOwnedAndRaisesTheLevelToOne) {
    openMenu();
    EXPECT_EQ(coinLabel(), "2000");
    EXPECT_EQ(levelLabel(), "1");
    EXPECT_EQ(GameGlobal::getInstance()->roleInfo.getCurrentLevl(), 1);
    for (int p = 0; p < 5; ++p) {
        ASSERT_NE(badge(p), nullptr) << p;
        EXPECT_FALSE(badge(p)->isVisible()) << "row " << p;
    }
    for (int j = 0; j < 3; ++j) EXPECT_FALSE(slotIcon(j)->isVisible()) << "slot " << j;
    EXPECT_EQ(slotIds(), (std::vector<int>{ShopInfo::kEmptySlot, ShopInfo::kEmptySlot, ShopInfo::kEmptySlot}));
    EXPECT_TRUE(menu->isTouchOpen());
}

// The two waits bracket the opening delay: the bag is still shut after 0.25 s and open by 0.35 s.
// Opening it also blocks the menu's touches and clears giftBagOnLaunch, which is why the second
// menu does not show it.
TEST_F(MainSceneTest, GiftBagOpensOnceOverTheFirstMenuOfTheProcess) {
    openMenu(/*giftBagDue=*/true);
    driver.runSeconds(0.25f);
    EXPECT_FALSE(menu->getGiftBag()->isVisible());
    driver.runSeconds(0.1f);
    EXPECT_TRUE(menu->getGiftBag()->isVisible());
    EXPECT_FALSE(menu->isTouchOpen());
    EXPECT_FALSE(GameGlobal::getInstance()->giftBagOnLaunch);

    // Closing it gives the touches back.
    driver.runSeconds(0.5f);
    tapNode(findTag(menu->getGiftBag(), BigGilfLayer::kCloseTag));
    EXPECT_FALSE(menu->getGiftBag()->isVisible());
    EXPECT_TRUE(menu->isTouchOpen());

    // The menu after a run is a new one; the bag stays shut.
    eng::Scene* again = MainScene::createScene();
    // The fixture's helpers and the checks below go through menu, so it must point at the new
    // scene's layer, which is that scene's first child.
    menu = static_cast<MainScene*>(again->getChildren().front());
    eng::Director::getInstance().replaceScene(again);
    driver.runSeconds(1.0f);
    EXPECT_FALSE(menu->getGiftBag()->isVisible());
    EXPECT_TRUE(menu->isTouchOpen());
}

TEST_F(MainSceneTest, BuyingRowNineWithExactlyItsPriceEquipsIt) {
    // The balance equals the price, so a purchase check that demanded more coins than the price
    // would fail here.
    saveKeys({{"goldenNumber", 300}});
    openMenu();
    // Row 9 has to be scrolled into view before its button can be tapped.
    scrollItemsTo(9);
    tapNode(buyButton(9));

    EXPECT_EQ(user().goldenNumber, 0);
    EXPECT_EQ(coinLabel(), "0");
    // One purchase raises two counts: shopCount is looked up by row 9 and ownedCount by item id 5.
    // They must rise together.
    EXPECT_EQ(shopCount(9), 1);
    EXPECT_EQ(ownedCount(5), 1);
    ASSERT_NE(badge(9), nullptr);
    EXPECT_TRUE(badge(9)->isVisible());
    EXPECT_EQ(labelText(badge(9)->getChildByTag(MainScene::kCountLabelTag)), "1");
    EXPECT_EQ(slotIds()[0], 5);
    EXPECT_TRUE(slotIcon(0)->isVisible());
    // Saved at once.
    EXPECT_EQ(savedInt("goldenNumber"), 0);
    EXPECT_EQ(savedInt("propNumber_9"), 1);
}

// A gift bag or two gives two-digit counts: the count shrinks to stay inside its round badge
// (26 across, its outline 1.5 in from the edge) and a single digit keeps its size.
TEST_F(MainSceneTest, ItemCountsStayInsideTheirBadge) {
    for (const int count : {3, 12, 99, 999}) {
        SCOPED_TRACE(count);
        saveKeys({{"propNumber_4", count}});
        openMenu();
        ASSERT_NE(badge(4), nullptr);
        auto* label = badge(4)->getChildByTag(MainScene::kCountLabelTag);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(labelText(label), std::to_string(count));
        const eng::Rect box = label->getBoundingBox();  // in the badge's units
        EXPECT_GE(box.getMinX(), 3.0f);
        EXPECT_LE(box.getMaxX(), badge(4)->getContentSize().width - 3.0f);
        if (count < 10) {
            EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
        }
    }
}

// The coin shop's packs are free to tap: the balance can outgrow the seven digits its box was
// drawn for, and then shrinks to stay between the coin icon and the "+".
TEST_F(MainSceneTest, ALongBalanceStaysInsideItsBox) {
    for (const int coins : {2000, 9876543, 2147483647}) {
        SCOPED_TRACE(coins);
        saveKeys({{"goldenNumber", coins}});
        openMenu();
        eng::Node* box = background()->getChildByTag(MainScene::kCoinBoxTag);
        eng::Node* label = box->getChildByTag(MainScene::kCoinLabelTag);
        EXPECT_EQ(coinLabel(), std::to_string(coins));
        const eng::Rect text = label->getBoundingBox();  // in the box's units
        const float plusLeft = box->convertToNodeSpace(button(MainScene::kCoinPlusTag)->convertToWorldSpace({0, 0})).x;
        EXPECT_GE(text.getMinX(), box->getChildren().front()->getBoundingBox().getMaxX());  // the coin icon
        EXPECT_LE(text.getMaxX(), plusLeft);
        if (coins < 10000000) {
            EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
        }
    }
}

TEST_F(MainSceneTest, TooFewCoinsPulsesTheCoinButtonAndChangesNothing) {
    saveKeys({{"goldenNumber", 1199}});
    openMenu();
    tapNode(buyButton(4));

    EXPECT_EQ(user().goldenNumber, 1199);
    EXPECT_EQ(coinLabel(), "1199");
    EXPECT_EQ(shopCount(4), 0);
    EXPECT_TRUE(user().propList.empty());
    EXPECT_FALSE(badge(4)->isVisible());
    EXPECT_EQ(slotIds()[0], ShopInfo::kEmptySlot);
    // The refusal is shown as an action on the coin button, so a running action proves that the
    // pulse started.
    EXPECT_GT(button(MainScene::kCoinPlusTag)->getNumberOfRunningActions(), 0u);
    // Five pulses of 0.8 s, then the button is at rest.
    driver.runSeconds(4.1f);
    EXPECT_EQ(button(MainScene::kCoinPlusTag)->getNumberOfRunningActions(), 0u);
    // The pulses must end at the original scale, or each refused purchase could leave the button a
    // different size.
    EXPECT_FLOAT_EQ(button(MainScene::kCoinPlusTag)->getScale(), 1.0f);
}

// One press goes straight from level 1 to 80. Only a press at level 80 brings up the note, which
// hides itself between 1.4 and 1.6 s later.
TEST_F(MainSceneTest, UpgradeGrantsFullLevelThenShowsTheFullLevelNote) {
    openMenu();
    eng::Node* note = menu->getChildByTag(MainScene::kFullLevelNoteTag);
    ASSERT_NE(note, nullptr);

    tapNode(button(MainScene::kUpgradeTag));
    EXPECT_EQ(GameGlobal::getInstance()->roleInfo.getCurrentLevl(), 80);
    EXPECT_EQ(levelLabel(), "80");
    EXPECT_EQ(savedInt("roleLevel"), 80);
    EXPECT_FALSE(note->isVisible());

    tapNode(button(MainScene::kUpgradeTag));
    EXPECT_EQ(GameGlobal::getInstance()->roleInfo.getCurrentLevl(), 80);
    EXPECT_TRUE(note->isVisible());
    driver.runSeconds(1.4f);
    EXPECT_TRUE(note->isVisible());
    driver.runSeconds(0.2f);
    EXPECT_FALSE(note->isVisible());
}

TEST_F(MainSceneTest, FullBackpackTakesNoMoreItems) {
    // Shield, thrown prop and dash owned: the menu fills the slots in shop-list order.
    saveKeys({{"goldenNumber", 1000}, {"propNumber_3", 1}, {"propNumber_4", 1}, {"propNumber_5", 1}});
    openMenu();
    // Slots follow the row order 3, 4, 5, which gives ids 1, 6, 2; sorting by id would give 1, 2,
    // 6.
    EXPECT_EQ(slotIds(), (std::vector<int>{1, 6, 2}));
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(slotIcon(j)->isVisible()) << "slot " << j;

    scrollItemsTo(6);
    tapNode(buyButton(6));  // the water bucket, 400 coins
    // A full backpack does not block buying: the count rises and 1000 - 400 = 600 coins remain.
    // Only equipping is refused, and tapping the row pushes nothing out of its slot.
    EXPECT_EQ(shopCount(6), 1);
    EXPECT_EQ(user().goldenNumber, 600);
    tapRow(6);
    EXPECT_EQ(slotIds(), (std::vector<int>{1, 6, 2}));
}

TEST_F(MainSceneTest, UnequippingFreesTheSlotWithoutChangingCounts) {
    // Four items are owned for three slots, so row 6 (item 8) starts outside the backpack and is
    // ready to take the slot freed below.
    saveKeys({{"propNumber_3", 1}, {"propNumber_4", 1}, {"propNumber_5", 1}, {"propNumber_6", 2}});
    openMenu();
    ASSERT_EQ(slotIds(), (std::vector<int>{1, 6, 2}));

    tapNode(button(MainScene::kFirstSlotTag));
    EXPECT_FALSE(slotIcon(0)->isVisible());
    EXPECT_EQ(slotIds()[0], ShopInfo::kEmptySlot);
    // The backpack entry is reset along with the slot, so the two do not disagree about whether
    // the item is equipped.
    EXPECT_TRUE(user().beibaoList[0].getCan_zb());
    EXPECT_EQ(user().beibaoList[0].getPos(), 0);
    EXPECT_EQ(ownedCount(1), 1);  // freeing a slot gives nothing back
    EXPECT_EQ(shopCount(3), 1);

    scrollItemsTo(6);
    tapRow(6);
    // The new item takes the first empty slot, here slot 0, and the other two items stay where
    // they are.
    EXPECT_EQ(slotIds(), (std::vector<int>{8, 6, 2}));
    EXPECT_TRUE(slotIcon(0)->isVisible());
    EXPECT_EQ(ownedCount(8), 2);  // equipping takes nothing either

    // Freeing it again, then pressing the empty slot, changes nothing more.
    tapNode(button(MainScene::kFirstSlotTag));
    tapNode(button(MainScene::kFirstSlotTag));
    EXPECT_EQ(ownedCount(8), 2);
    EXPECT_EQ(slotIds()[0], ShopInfo::kEmptySlot);
    EXPECT_FALSE(slotIcon(0)->isVisible());
}

TEST_F(MainSceneTest, GrantedShieldIsOwnedAndCanBeEquippedAgain) {
    openMenu();
    tapNode(buyButton(3));  // the shield is an offer: granted at once
    EXPECT_EQ(shopCount(3), 1);
    EXPECT_EQ(ownedCount(1), 1);
    // An offer costs no coins, so the starting 2000 is untouched.
    EXPECT_EQ(user().goldenNumber, 2000);
    EXPECT_TRUE(badge(3)->isVisible());
    EXPECT_EQ(slotIds()[0], 1);
    EXPECT_EQ(savedInt("propNumber_3"), 1);

    tapNode(button(MainScene::kFirstSlotTag));
    ASSERT_EQ(slotIds()[0], ShopInfo::kEmptySlot);
    // Tapping the row equips the shield from the owned count, without a second grant.
    tapRow(3);
    EXPECT_EQ(slotIds()[0], 1);

    // Rows that cannot be equipped do nothing when touched.
    tapNode(buyButton(0));
    // Row 0 holds item 9. It is granted and counted like the shield, yet it never enters a slot,
    // even with two free.
    EXPECT_EQ(ownedCount(9), 1);
    tapRow(0);
    EXPECT_EQ(slotIds(), (std::vector<int>{1, ShopInfo::kEmptySlot, ShopInfo::kEmptySlot}));
}

TEST_F(MainSceneTest, ButtonsUnderAnOpenChildScreenDoNothing) {
    // The saved item fills slot 0, so the slot button has something to undo if a tap wrongly gets
    // through.
    saveKeys({{"goldenNumber", 5000}, {"propNumber_4", 1}});
    openMenu();
    ASSERT_EQ(slotIds()[0], 6);
    // Where the buttons are, before anything covers them.
    const eng::Vec2 upgrade = centreOf(button(MainScene::kUpgradeTag));
    const eng::Vec2 start = centreOf(button(MainScene::kStartTag));
    const eng::Vec2 slot = centreOf(button(MainScene::kFirstSlotTag));
    const eng::Vec2 buy = centreOf(buyButton(4));
    const eng::Vec2 row = menu->getTableView()->cellAtIndex(2)->convertToWorldSpace(eng::Vec2(120, 37));
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();

    for (int opener : {MainScene::kCoinPlusTag, MainScene::kPetTag, MainScene::kGiftTag}) {
        SCOPED_TRACE(opener);
        tapNode(button(opener));
        ASSERT_FALSE(menu->isTouchOpen());
        // The open screen's own buttons may lie under these points; the menu's must not act.
        for (eng::Vec2 at : {upgrade, start, slot, buy, row}) {
            driver.tap(at);
            driver.runFrames(1);
        }
        drag(centreOf(menu->getTableView()), eng::Vec2(0, 200));
        // A leaked tap on upgrade would have raised the level to 80, and one on start would have
        // replaced the scene.
        EXPECT_EQ(GameGlobal::getInstance()->roleInfo.getCurrentLevl(), 1);
        EXPECT_EQ(eng::Director::getInstance().getRunningScene(), scene);
        EXPECT_EQ(slotIds()[0], 6);
        // The list still rests at its minimum offset, so the 200-point drag did not scroll it.
        EXPECT_EQ(menu->getTableView()->getContentOffset(), menu->getTableView()->getMinContainerOffset());
        // Called directly, the handlers still refuse while the menu is closed.
        menu->unZhuangBei(button(MainScene::kFirstSlotTag));
        menu->shengji(nullptr);
        EXPECT_EQ(slotIds()[0], 6);
        EXPECT_EQ(GameGlobal::getInstance()->roleInfo.getCurrentLevl(), 1);
        // Give the touches back the way the child screens do.
        eng::NotificationCenter::getInstance().postNotification(EventName::kStartMainTouch);
        // All three screens are hidden whichever one was opened, so nothing covers the next opener
        // button.
        menu->getCoinShop()->setVisible(false);
        menu->getPetScreen()->setVisible(false);
        menu->getGiftBag()->setVisible(false);
        driver.runFrames(30);
    }
}

TEST_F(MainSceneTest, GiftBagBundleFillsCountsAndSlotsInShopOrder) {
    openMenu();
    tapNode(button(MainScene::kGiftTag));
    driver.runSeconds(0.4f);
    tapNode(findTag(menu->getGiftBag(), BigGilfLayer::kTakeTag));

    // The bundle adds 8000 coins to the starting 2000.
    EXPECT_EQ(user().goldenNumber, 10000);
    EXPECT_EQ(coinLabel(), "10000");
    EXPECT_EQ(savedInt("goldenNumber"), 10000);
    EXPECT_EQ(shopCount(4), 6);
    EXPECT_EQ(shopCount(5), 8);
    EXPECT_EQ(shopCount(6), 6);
    EXPECT_TRUE(badge(4)->isVisible());
    EXPECT_EQ(labelText(badge(4)->getChildByTag(MainScene::kCountLabelTag)), "6");
    // The bundle's rows 4, 5 and 6 hold items 6, 2 and 8, and they fill the empty slots in that
    // order.
    EXPECT_EQ(slotIds(), (std::vector<int>{6, 2, 8}));
    EXPECT_TRUE(menu->isTouchOpen());
    scrollItemsTo(6);
    EXPECT_EQ(labelText(badge(5)->getChildByTag(MainScene::kCountLabelTag)), "8");
    EXPECT_EQ(labelText(badge(6)->getChildByTag(MainScene::kCountLabelTag)), "6");
}

TEST_F(MainSceneTest, StartButtonReplacesTheMenuWithARun) {
    openMenu();
    // Kept only to compare addresses; it must not be dereferenced after the tap, when the menu
    // scene may be gone.
    eng::Scene* menuScene = eng::Director::getInstance().getRunningScene();
    tapNode(button(MainScene::kStartTag));
    driver.runFrames(1);
    EXPECT_NE(eng::Director::getInstance().getRunningScene(), menuScene);
}

TEST_F(MainSceneTest, BackKeySavesBeforeAskingToQuit) {
    openMenu();
    // Guards the test itself: if opening the menu had already saved the coins, finding them later
    // would prove nothing about the back key.
    ASSERT_FALSE(eng::SettingsStore::getInstance().hasKey("goldenNumber"));
    driver.keyPress(eng::KeyCode::Back);
    driver.runFrames(1);
    // Pressing the key saves nothing; the save comes with the release.
    EXPECT_FALSE(eng::SettingsStore::getInstance().hasKey("goldenNumber"));
    driver.keyRelease(eng::KeyCode::Back);
    driver.runFrames(1);
    EXPECT_EQ(savedInt("goldenNumber"), 2000);
    EXPECT_TRUE(eng::SettingsStore::getInstance().getBoolForKey("isGet_lb"));
    EXPECT_FALSE(eng::Director::getInstance().isEndRequested());  // headless answers cancel
}

}  // namespace

TEST_F(MainSceneTest, TheRunsCoinRewardIsCreditedAndOnDiskAsTheResultsShowIt) {
    saveKeys({{ProfileStore::kGoldenNumber, 500}, {"LsScore", 5000}});
    GameGlobal* global = GameGlobal::getInstance();
    global->loadProfile();
    global->roleInfo.setCurrentLevl(80);  // coin bonus 40 %: 1000 scores 1410, paid 9.87, so 9
    global->user->setCurrentSroce(1000);
    eng::Scene* scene = eng::Scene::create();
    JieSuan* results = JieSuan::create(2001, 0);
    ASSERT_NE(results, nullptr);
    scene->addChild(results);
    eng::Director::getInstance().runWithScene(scene);
    driver.runFrames(1);

    // Saved before the counters run, and without beating the best score.
    eng::SettingsStore disk;
    disk.open(dataDir.file("settings.xml"));
    EXPECT_EQ(disk.getIntegerForKey(ProfileStore::kGoldenNumber), 509);
    EXPECT_EQ(disk.getIntegerForKey("LsScore"), 5000);
    driver.runSeconds(2);
    EXPECT_EQ(results->getCoinLabel()->getString(), "9");  // the counter shows what was given
    EXPECT_EQ(user().goldenNumber, 509);

    // A balance at the limit stays there rather than wrapping round.
    global->user->goldenNumber = INT_MAX - 3;
    JieSuan::create(2001, 0);
    EXPECT_EQ(user().goldenNumber, INT_MAX);
}

TEST_F(MainSceneTest, AGiftBagTakenOnTheResultsScreenIsOnDiskAtOnce) {
    // No menu is opened here, so the profile has to be loaded by hand before its coins are read.
    GameGlobal::getInstance()->loadProfile();
    // Read before the bundle is taken, so the check below holds for whatever balance the profile
    // starts with.
    const int coins = user().goldenNumber;
    eng::Scene* scene = eng::Scene::create();
    JieSuan* results = JieSuan::create(2001, 0);
    ASSERT_NE(results, nullptr);
    scene->addChild(results);
    eng::Director::getInstance().runWithScene(scene);
    driver.runFrames(1);
    results->getGiftBag()->open();  // its chance pop-up, without waiting for the draw
    driver.runSeconds(0.4f);
    tapNode(findTag(results->getGiftBag(), BigGilfLayer::kTakeTag));

    // No menu is on stage to save it: a kill right now must not lose the bundle.
    eng::SettingsStore disk;
    // A separate store reads the file itself. The shared instance could also return values that
    // were set but not yet flushed.
    disk.open(dataDir.file("settings.xml"));
    EXPECT_EQ(disk.getIntegerForKey(ProfileStore::kGoldenNumber), coins + 8000);
    EXPECT_EQ(disk.getIntegerForKey("propNumber_4"), 6);
    EXPECT_EQ(disk.getIntegerForKey("propNumber_5"), 8);
    EXPECT_EQ(disk.getIntegerForKey("propNumber_6"), 6);
}
