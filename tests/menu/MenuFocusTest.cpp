// A controller's focus on the menus: it moves between the buttons a tap could reach and
// presses them with a tap.
#include <algorithm>

#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "tests/menu/MenuFixture.h"
#include "engine/ui/TableView.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "ui/menu/BigGilfLayer.h"
#include "ui/menu/PetSelectLayer.h"

namespace {

class MenuFocusTest : public MenuFixture {
protected:
    eng::MenuFocus& focus() { return eng::Director::getInstance().getMenuFocus(); }
    void pad(eng::KeyCode key) {
        driver.keyPress(key);
        driver.keyRelease(key);
        driver.runFrames(1);
    }
    static bool isUnder(const eng::Node* node, const eng::Node* root) {
        for (; node; node = node->getParent())
            if (node == root) return true;
        return false;
    }
    /// Index of the table cell that holds the focused button, -1 outside `table`.
    ssize_t focusedCell(const eng::TableView* table) {
        for (const eng::Node* n = focus().getFocused(); n; n = n->getParent())
            if (n->getParent() == table->getContainer()) return static_cast<const eng::TableViewCell*>(n)->getIdx();
        return -1;
    }
    /// Whether the focused button lies wholly inside the table's view, in design units.
    bool focusedWhollyInView(const eng::TableView* table) {
        const eng::MenuItem* item = focus().getFocused();
        const eng::Size s = item->getContentSize(), v = table->getViewSize();
        const eng::Vec2 lo = table->convertToNodeSpace(item->convertToWorldSpace(eng::Vec2()));
        const eng::Vec2 hi = table->convertToNodeSpace(item->convertToWorldSpace(eng::Vec2(s.width, s.height)));
        constexpr float kSlack = 0.01f;
        return lo.x >= -kSlack && lo.y >= -kSlack && hi.x <= v.width + kSlack && hi.y <= v.height + kSlack;
    }
    /// Moves the focus with `toward` until it rests on a button inside `table`.
    void focusInto(const eng::TableView* table, eng::KeyCode toward) {
        pad(toward);  // the first key only focuses
        for (int i = 0; i < 12 && focusedCell(table) < 0; ++i) pad(toward);
        ASSERT_GE(focusedCell(table), 0) << "the focus never reached the table";
    }
    /// Walks the focus along a table with `key` to its far end: every cell's button comes into
    /// view in turn, wholly shown, and the table stops scrolled to that end.
    void walkTable(eng::TableView* table, eng::KeyCode key, int step, ssize_t lastCell, eng::Vec2 endOffset) {
        for (ssize_t expected = focusedCell(table) + step; expected != lastCell + step; expected += step) {
            SCOPED_TRACE(expected);
            pad(key);
            ASSERT_EQ(focusedCell(table), expected);
            EXPECT_TRUE(focusedWhollyInView(table));
            EXPECT_TRUE(focus().getFocused()->isSelected());
        }
        EXPECT_EQ(table->getContentOffset(), endOffset);
    }
};

TEST_F(MenuFocusTest, DirectionsMoveTheFocusThatWayAndShowIt) {
    openMenu();
    ASSERT_EQ(focus().getFocused(), nullptr);
    pad(eng::KeyCode::PadDown);  // the first direction only focuses
    eng::MenuItem* first = focus().getFocused();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isSelected());
    for (eng::MenuItem* item : eng::MenuFocus::reachableItems())
        EXPECT_GE(eng::MenuFocus::centreOf(first).y, eng::MenuFocus::centreOf(item).y);  // from the top row

    struct Step {
        eng::KeyCode key;
        float eng::Vec2::*axis;
        float sign;
    };
    const Step steps[] = {{eng::KeyCode::PadDown, &eng::Vec2::y, -1}, {eng::KeyCode::PadRight, &eng::Vec2::x, 1},
                          {eng::KeyCode::PadUp, &eng::Vec2::y, 1}, {eng::KeyCode::PadLeft, &eng::Vec2::x, -1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.key));
        eng::MenuItem* before = focus().getFocused();
        const float from = eng::MenuFocus::centreOf(before).*s.axis;
        pad(s.key);
        eng::MenuItem* after = focus().getFocused();
        if (after == before) continue;  // nothing that way: the focus stays
        EXPECT_GT((eng::MenuFocus::centreOf(after).*s.axis - from) * s.sign, 0);
        EXPECT_FALSE(before->isSelected());
        EXPECT_TRUE(after->isSelected());
    }
}

TEST_F(MenuFocusTest, TheFocusedButtonWearsARingThatGoesWithTheFocus) {
    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    openMenu();
    const eng::Node* start = button(MainScene::kStartTag);
    const eng::Rect box = start->getBoundingBox();
    // Just outside the button's right edge, in the light band, and in the dark edge beyond it.
    const eng::Vec2 light(box.getMaxX() + 3.5f, box.getMidY()), dark(box.getMaxX() + 5.8f, box.getMidY());
    const auto ringShown = [&] {
        canvas.renderRunningScene();
        const eng::Color4B l = canvas.pixelAt(light), d = canvas.pixelAt(dark);
        return l.r == 255 && l.g == 255 && l.b == 255 && d.r < 64 && d.g < 64 && d.b < 64;
    };
    EXPECT_FALSE(ringShown());
    pad(eng::KeyCode::Down);
    // Down the item list to its last row in view, then right onto the start button.
    for (int i = 0; i < 8 && static_cast<const eng::Node*>(focus().getFocused()) != start; ++i)
        pad(focusedCell(menu->getTableView()) == 4 ? eng::KeyCode::Right : eng::KeyCode::Down);
    ASSERT_EQ(static_cast<const eng::Node*>(focus().getFocused()), start);
    EXPECT_TRUE(ringShown());

    // The pet screen covers the menu: no ring shows through it, before or after the next key
    // takes the focus onto the screen's buttons.
    tapNode(button(MainScene::kPetTag));
    driver.runSeconds(0.5f);
    EXPECT_FALSE(ringShown());
    pad(eng::KeyCode::Down);
    EXPECT_FALSE(ringShown());
}

TEST_F(MenuFocusTest, TheFocusScrollsTheItemListToEachRowAndBack) {
    openMenu();
    eng::TableView* table = menu->getTableView();
    focusInto(table, eng::KeyCode::Down);
    const eng::Vec2 top = table->getContentOffset();
    ASSERT_EQ(focusedCell(table), 0);
    walkTable(table, eng::KeyCode::Down, 1, MainScene::kRowCount - 1, table->getMaxContainerOffset());
    walkTable(table, eng::KeyCode::PadUp, -1, 0, top);

    // A finger still scrolls the list the focus scrolled.
    drag(centreOf(table), eng::Vec2(0, 150));
    EXPECT_EQ(table->getContentOffset().y, top.y + 150);
}

TEST_F(MenuFocusTest, TheFocusScrollsThePetCardsToTheLastAndBack) {
    openMenu();
    tapNode(button(MainScene::kPetTag));
    driver.runSeconds(0.5f);  // the screen slides in
    eng::TableView* table = menu->getPetScreen()->getTableView();
    focusInto(table, eng::KeyCode::Down);
    for (int i = 0; i < 4 && focusedCell(table) > 0; ++i) pad(eng::KeyCode::PadLeft);
    ASSERT_EQ(focusedCell(table), 0);
    walkTable(table, eng::KeyCode::PadRight, 1, PetInfo::kPetCount - 1, table->getMinContainerOffset());
    walkTable(table, eng::KeyCode::Left, -1, 0, table->getMaxContainerOffset());

    drag(centreOf(table), eng::Vec2(-193, 0));
    EXPECT_EQ(table->getContentOffset().x, -193);

    // Neither the cards' disabled level bars nor the table itself keep the focus from the
    // buttons around the cards.
    const std::vector<eng::MenuItem*> reachable = eng::MenuFocus::reachableItems();
    for (int tag : {PetSelectLayer::kCloseTag, PetSelectLayer::kPlusTag}) {
        const eng::Node* button = findTag(menu->getPetScreen(), tag);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(std::find(reachable.begin(), reachable.end(), button), reachable.end()) << "tag " << tag;
    }
}

TEST_F(MenuFocusTest, AButtonReplacedByItsPressLeavesTheFocusInPlace) {
    openMenu();
    tapNode(button(MainScene::kPetTag));
    driver.runSeconds(0.5f);
    eng::TableView* table = menu->getPetScreen()->getTableView();
    focusInto(table, eng::KeyCode::Down);
    for (int i = 0; i < 4 && focusedCell(table) > 0; ++i) pad(eng::KeyCode::Left);
    ASSERT_EQ(focusedCell(table), 0);
    ASSERT_EQ(user().petList[0].getLevl(), 0);

    pad(eng::KeyCode::PadSouth);  // "get": the card now shows its level-up button instead
    ASSERT_EQ(user().petList[0].getLevl(), 1);
    pad(eng::KeyCode::Right);     // only focuses again, where the old button was
    EXPECT_EQ(focusedCell(table), 0);
    EXPECT_EQ(focus().getFocused()->getTag(), 1) << "card 0's level-up button";
}

TEST_F(MenuFocusTest, AnOpenDialogKeepsTheFocusAndTheSouthButtonPressesItsButtons) {
    openMenu(true);  // the gift bag opens over the menu
    driver.runSeconds(0.4f);
    BigGilfLayer* bag = menu->getGiftBag();
    ASSERT_TRUE(bag->isVisible());
    const std::vector<eng::MenuItem*> reachable = eng::MenuFocus::reachableItems();
    ASSERT_FALSE(reachable.empty());
    for (eng::MenuItem* item : reachable) EXPECT_TRUE(isUnder(item, bag)) << "a covered button can take the focus";

    const eng::Node* take = findTag(bag, BigGilfLayer::kTakeTag);
    const int coins = user().goldenNumber;
    pad(eng::KeyCode::PadSouth);  // focuses, does not press
    EXPECT_EQ(user().goldenNumber, coins);
    for (eng::KeyCode k : {eng::KeyCode::PadDown, eng::KeyCode::PadRight, eng::KeyCode::PadUp, eng::KeyCode::PadLeft})
        if (static_cast<const eng::Node*>(focus().getFocused()) != take) pad(k);
    ASSERT_EQ(static_cast<const eng::Node*>(focus().getFocused()), take);
    pad(eng::KeyCode::PadSouth);
    EXPECT_GT(user().goldenNumber, coins);

    // Closed, the bag's buttons are gone from reach and the menu's come back.
    driver.runSeconds(1);
    ASSERT_FALSE(bag->isVisible());
    pad(eng::KeyCode::PadDown);
    ASSERT_NE(focus().getFocused(), nullptr);
    EXPECT_FALSE(isUnder(focus().getFocused(), bag));
}

}  // namespace
