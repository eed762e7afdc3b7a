// A controller's focus on the menus: it moves between the buttons a tap could reach and
// presses them with a tap.
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "tests/menu/MenuFixture.h"
#include "ui/menu/BigGilfLayer.h"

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
