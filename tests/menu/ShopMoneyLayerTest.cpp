/*
 * Buys coin packs in the shop opened from the main menu and in the one opened from the pet screen,
 * and checks the balance and the labels that show it. Closing differs with the opener: the menu's
 * shop hands touches back to the menu and announces it, while the pet screen's shop posts no such
 * event and leaves the menu locked until the pet screen closes too.
 */
#include "app/EventNames.h"
#include "tests/menu/MenuFixture.h"
#include "ui/menu/PetSelectLayer.h"
#include "ui/menu/ShopMoneyLayer.h"

namespace {

class ShopMoneyLayerTest : public MenuFixture {
protected:
    static eng::Node* shopButton(ShopMoneyLayer* shop, int tag) { return findTag(shop, tag); }
    std::string petCoinLabel() const {
        eng::Node* box = findTag(menu->getPetScreen(), PetSelectLayer::kCoinBoxTag);
        return labelText(box->getChildByTag(PetSelectLayer::kCoinLabelTag));
    }
};

TEST_F(ShopMoneyLayerTest, PacksAddCoinsAndClosingReopensTheMenu) {
    openMenu();
    tapNode(button(MainScene::kCoinPlusTag));
    ShopMoneyLayer* shop = menu->getCoinShop();
    ASSERT_TRUE(shop->isVisible());
    EXPECT_TRUE(GameGlobal::getInstance()->coinShopFromMenu);
    EXPECT_FALSE(menu->isTouchOpen());

    // The fourth pack adds 11000 each time: a new profile's 2000 becomes 13000, then 24000.
    for (int expected : {13000, 24000}) {
        tapNode(shopButton(shop, ShopMoneyLayer::kFirstPackTag + 3));
        EXPECT_EQ(user().goldenNumber, expected);
        EXPECT_EQ(coinLabel(), std::to_string(expected));
        // The pet screen is not open here, yet its label must follow the purchase as well.
        EXPECT_EQ(petCoinLabel(), std::to_string(expected));
        EXPECT_EQ(savedInt("goldenNumber"), expected);
    }
    tapNode(shopButton(shop, ShopMoneyLayer::kFirstPackTag));
    EXPECT_EQ(user().goldenNumber, 26500);

    recordEvents({EventName::kStartMainTouch, EventName::kReflushGoldenNumber});
    tapNode(shopButton(shop, ShopMoneyLayer::kCloseTag));
    // The comparison covers order too: touches are restored before the coin refresh is posted.
    EXPECT_EQ(posted, (std::vector<std::string>{EventName::kStartMainTouch, EventName::kReflushGoldenNumber}));
    EXPECT_FALSE(shop->isVisible());
    EXPECT_TRUE(menu->isTouchOpen());
    EXPECT_FALSE(GameGlobal::getInstance()->coinShopFromMenu);

    // Hidden, the shop ignores its buttons even when called directly.
    shop->menn(shopButton(shop, ShopMoneyLayer::kFirstPackTag + 3));
    // A purchase would have made this 37500.
    EXPECT_EQ(user().goldenNumber, 26500);
}

TEST_F(ShopMoneyLayerTest, ClosingThePetScreensShopLeavesThePetScreenOpen) {
    openMenu();
    tapNode(button(MainScene::kPetTag));
    PetSelectLayer* pets = menu->getPetScreen();
    tapNode(findTag(pets, PetSelectLayer::kPlusTag));
    ShopMoneyLayer* shop = pets->getShop();
    ASSERT_TRUE(shop->isVisible());

    tapNode(shopButton(shop, ShopMoneyLayer::kFirstPackTag + 1));
    // The second pack adds 5200 to the starting 2000.
    EXPECT_EQ(user().goldenNumber, 7200);
    EXPECT_EQ(petCoinLabel(), "7200");

    recordEvents({EventName::kStartMainTouch});
    tapNode(shopButton(shop, ShopMoneyLayer::kCloseTag));
    // Touches must not return to the menu while the pet screen still covers it.
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(shop->isVisible());
    EXPECT_TRUE(pets->isVisible());
    EXPECT_FALSE(menu->isTouchOpen());
    // The pet screen still works: its close button returns to the menu.
    tapNode(findTag(pets, PetSelectLayer::kCloseTag));
    EXPECT_EQ(posted, std::vector<std::string>{EventName::kStartMainTouch});
    EXPECT_TRUE(menu->isTouchOpen());
}

}  // namespace
