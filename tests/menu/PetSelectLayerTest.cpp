/*
 * Plays the pet screen through taps and drags from the main menu, and checks the cards, the
 * player's pet list, the saved settings and the posted events against each other. Pets are
 * numbered from 0 to 13, and a fresh profile has number 13 as its companion. The table holds cards
 * only near its view, so a test scrolls to a card before it reads or taps anything on it. Getting
 * a pet and choosing it are separate steps: the first gives it a level, the second moves the
 * marker and the selection.
 */
#include "actors/BasePet.h"
#include "app/EventNames.h"
#include "engine/render/Label.h"
#include "engine/ui/ControlSlider.h"
#include "tests/menu/MenuFixture.h"
#include "ui/menu/PetSelectLayer.h"

namespace {

class PetSelectLayerTest : public MenuFixture {
protected:
    /// Opens the pet screen with the main menu's pet button.
    void openPets() {
        tapNode(button(MainScene::kPetTag));
        pets = menu->getPetScreen();
        ASSERT_TRUE(pets->isVisible());
    }

    // Null while the card is scrolled away. The helpers below follow it unchecked, so their card
    // has to be there.
    eng::TableViewCell* card(int i) const { return pets->getTableView()->cellAtIndex(i); }

    /// Drags the pet table until card i is wholly in view.
    void scrollPetsTo(int i) {
        eng::TableView* table = pets->getTableView();
        // A card is 193 wide. The 1 on either side allows for rounding in the positions.
        const auto inView = [&] {
            if (!card(i)) return false;
            const float left = card(i)->convertToWorldSpace(eng::Vec2()).x;
            const float viewLeft = table->convertToWorldSpace(eng::Vec2()).x;
            return left >= viewLeft - 1 && left + 193 <= viewLeft + table->getViewSize().width + 1;
        };
        for (int tries = 0; tries < 12 && !inView(); ++tries) {
            // A card that is not there has no position, so a side is assumed: right for an index
            // above 3, left for the first four, which a fresh table shows. For card 13 at the
            // start, 2000 is over 400, so the table is dragged 193 to the left, one card's width,
            // and the card is looked for again.
            const float cardX = card(i) ? card(i)->convertToWorldSpace(eng::Vec2()).x : (i > 3 ? 2000.0f : -2000.0f);
            drag(centreOf(table), eng::Vec2(cardX > 400 ? -193.0f : 193.0f, 0));
        }
        ASSERT_TRUE(inView()) << "card " << i << " not in view";
    }

    eng::Node* cardPart(int i, int tag) const { return card(i)->getChildByTag(PetSelectLayer::kCardTag)->getChildByTag(tag); }
    std::string levelText(int i) const { return labelText(cardPart(i, PetSelectLayer::kLevelLabelTag)); }
    float barValue(int i) const { return static_cast<eng::ControlSlider*>(cardPart(i, PetSelectLayer::kBarTag))->getValue(); }
    std::string skillText(int i) const {
        eng::Node* label = cardPart(i, PetSelectLayer::kSkillBoxTag)->getChildByTag(PetSelectLayer::kSkillLabelTag);
        return static_cast<eng::Label*>(label)->getString();
    }
    bool frameShown(int i) const { return card(i)->getChildByTag(PetSelectLayer::kFrameTag)->isVisible(); }
    bool coverShown(int i) const { return card(i)->getChildByTag(PetSelectLayer::kCoverTag)->isVisible(); }
    eng::Node* getButton(int i) const {
        return card(i)->getChildByTag(PetSelectLayer::kRowMenuTag)->getChildByTag(PetSelectLayer::kGetTag);
    }
    eng::Node* upgradeButton(int i) const {
        // The upgrade button's tag is the card's index plus one: card 0 has the button with tag 1.
        return card(i)->getChildByTag(PetSelectLayer::kUpgradeNodeTag)->getChildByTag(PetSelectLayer::kUpgradeMenuTag)->getChildByTag(i + 1);
    }
    /// Taps card i on its picture, away from its buttons.
    void tapCard(int i) {
        // The point is in the card's own coordinates, about the middle of its 193 width, so it
        // holds wherever the table is scrolled.
        driver.tap(card(i)->convertToWorldSpace(eng::Vec2(96, 220)));
        driver.runFrames(1);
    }
    // A reference into the player's own list, so tests see changes made by the screen without
    // fetching it again.
    static PetInfo& pet(int i) { return user().petList[static_cast<size_t>(i)]; }

    PetSelectLayer* pets = nullptr;
};

TEST_F(PetSelectLayerTest, FreshProfileOwnsOnlyTheLastPet) {
    openMenu();
    openPets();
    // These four cards are in view without scrolling.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(coverShown(i));
        ASSERT_NE(getButton(i), nullptr);
        EXPECT_TRUE(getButton(i)->isVisible());
        EXPECT_FALSE(card(i)->getChildByTag(PetSelectLayer::kUpgradeNodeTag)->isVisible());
        EXPECT_FALSE(frameShown(i));
        EXPECT_EQ(levelText(i), "0");
    }
    scrollPetsTo(13);
    EXPECT_EQ(pet(13).getLevl(), 1);
    EXPECT_EQ(levelText(13), "1");
    EXPECT_EQ(skillText(13), "冷却18.0秒");
    EXPECT_TRUE(frameShown(13));
    EXPECT_FALSE(coverShown(13));
    // The companion's card has no get button at all, while a pet got later keeps its button
    // hidden.
    EXPECT_EQ(getButton(13), nullptr);
    // Card 12 comes into view beside 13; the null check comes first because coverShown() would
    // follow the pointer.
    EXPECT_TRUE(card(12) && coverShown(12));

    // A card of a pet not owned ignores touches on the card itself.
    recordEvents({EventName::kFlushPet});
    tapCard(12);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(user().getSelect_Role(), 13);
}

TEST_F(PetSelectLayerTest, GettingAndUpgradingPetNine) {
    openMenu();
    openPets();
    scrollPetsTo(8);
    tapNode(getButton(8));
    EXPECT_EQ(pet(8).getLevl(), 1);
    EXPECT_EQ(savedInt("petLevel_8"), 1);  // on disk at once
    EXPECT_EQ(levelText(8), "1");
    EXPECT_FLOAT_EQ(barValue(8), 1);
    EXPECT_EQ(skillText(8), "21%几率");
    EXPECT_FALSE(getButton(8)->isVisible());
    EXPECT_FALSE(coverShown(8));
    EXPECT_TRUE(card(8)->getChildByTag(PetSelectLayer::kUpgradeNodeTag)->isVisible());
    // Got, not chosen: the companion keeps the only marker.
    EXPECT_FALSE(pet(8).isLock());
    EXPECT_FALSE(frameShown(8));
    EXPECT_TRUE(pet(13).isLock());
    EXPECT_EQ(user().getSelect_Role(), 13);

    tapNode(upgradeButton(8));
    // One press goes from level 1 straight to 10. The chance rises from 21% to 39%, which is two
    // points for each of the nine levels.
    EXPECT_EQ(pet(8).getLevl(), 10);
    EXPECT_EQ(levelText(8), "10");
    EXPECT_FLOAT_EQ(barValue(8), 10);
    EXPECT_EQ(skillText(8), "39%几率");
    // A further press at level 10 changes neither the level nor what is saved.
    tapNode(upgradeButton(8));
    EXPECT_EQ(pet(8).getLevl(), 10);
    EXPECT_EQ(savedInt("petLevel_8"), 10);
}

TEST_F(PetSelectLayerTest, ChoosingWhileTheOldCompanionsCardIsAwayClearsItsMarker) {
    openMenu();
    openPets();
    ASSERT_EQ(card(13), nullptr);  // the companion's card is scrolled away
    // The pet must be owned before its card can be chosen, and getting it does not yet show the
    // marker.
    tapNode(getButton(0));
    ASSERT_FALSE(frameShown(0));

    recordEvents({EventName::kFlushPet});
    tapCard(0);
    EXPECT_EQ(posted, std::vector<std::string>{EventName::kFlushPet});
    EXPECT_EQ(user().getSelect_Role(), 0);
    EXPECT_EQ(savedInt("selectedPet_id"), 0);  // on disk at once
    // This number counts from one, so pet 0 gives 1, while the saved selectedPet_id stays 0.
    EXPECT_EQ(PetInfo::getSelectPet(), 1);
    EXPECT_TRUE(pet(0).isLock());
    // isLock() is true for the chosen pet. The old companion's flag must clear although its card
    // is not there to be updated.
    EXPECT_FALSE(pet(13).isLock());
    EXPECT_TRUE(frameShown(0));
    EXPECT_EQ(menu->getPetFigure()->getType(), 0);  // the menu shows the new companion

    scrollPetsTo(13);
    // The card was away when the choice changed, so it has to take its marker from the pet's state
    // when it comes back.
    EXPECT_FALSE(frameShown(13));
    tapCard(13);
    EXPECT_TRUE(frameShown(13));
    EXPECT_EQ(savedInt("selectedPet_id"), 13);
    EXPECT_FALSE(pet(0).isLock());
    scrollPetsTo(0);
    EXPECT_FALSE(frameShown(0));
}

// The balance keeps between the coin icon and the "+" at every length the wallet reaches; a short
// one keeps its size.
TEST_F(PetSelectLayerTest, CoinBalanceStaysCentredBetweenTheIconAndThePlus) {
    // From one digit up to ten, ending at the largest 32-bit signed integer.
    for (const int coins : {7, 2000, 123456, 9876543, 2147483647}) {
        SCOPED_TRACE(coins);
        // Each pass saves a new balance and opens a new menu, so the box and label are looked up
        // afresh.
        saveKeys({{"goldenNumber", coins}});
        openMenu();
        openPets();
        eng::Node* box = findTag(menu->getPetScreen(), PetSelectLayer::kCoinBoxTag);
        ASSERT_NE(box, nullptr);
        eng::Node* label = box->getChildByTag(PetSelectLayer::kCoinLabelTag);
        EXPECT_EQ(labelText(label), std::to_string(coins));
        EXPECT_FLOAT_EQ(label->getPositionX(), box->getContentSize().width / 2);
        const eng::Rect text = label->getBoundingBox();
        // Label and icon are children of the same box, so their bounding boxes share its
        // coordinates and can be compared directly.
        EXPECT_GE(text.getMinX(), box->getChildByTag(PetSelectLayer::kCoinIconTag)->getBoundingBox().getMaxX());
        EXPECT_LE(text.getMaxX(), findTag(box, PetSelectLayer::kPlusTag)->getBoundingBox().getMinX());
        // Only 7 and 2000 come here; the longer balances may be scaled down to fit.
        if (coins < 100000) {
            EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
        }
    }
}

TEST_F(PetSelectLayerTest, CloseButtonGivesTheMenuItsTouchesBack) {
    openMenu();
    openPets();
    EXPECT_FALSE(menu->isTouchOpen());
    // Recording starts once the screen is open, so the single event expected below can only come
    // from closing it.
    recordEvents({EventName::kStartMainTouch});
    tapNode(findTag(pets, PetSelectLayer::kCloseTag));
    EXPECT_FALSE(pets->isVisible());
    EXPECT_FALSE(pets->isTouchEnabled());
    EXPECT_EQ(posted, std::vector<std::string>{EventName::kStartMainTouch});
    EXPECT_TRUE(menu->isTouchOpen());
}

}  // namespace
