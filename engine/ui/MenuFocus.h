#pragma once
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"

namespace eng {

class MenuItem;
class Renderer;

/// A focus on the menus' buttons for a game controller or the arrow keys. A direction moves it
/// to the nearest button that way among those a tap could reach now (on a navigable menu, not
/// covered by a dialog); the press key taps the focused button at its centre, so the press
/// takes a finger's path (sounds, guards, dialogs). The focused button shows its selected image.
/// The first direction or press with nothing focused only focuses: the button nearest the one
/// that last had the focus, else the top-left one. In a
/// scrolling table the focus scrolls it: onto the next cell before it leaves the table, and so
/// that the focused button is wholly in view.
class MenuFocus final {
public:
    MenuFocus();
    ~MenuFocus();
    MenuFocus(const MenuFocus&) = delete;
    MenuFocus& operator=(const MenuFocus&) = delete;

    /// Acts on a direction (D-pad or arrow key) or press (south button or Enter); false for
    /// any other key.
    bool handleKey(KeyCode key);
    /// The focused button, or nullptr; a focused button a tap can no longer reach is dropped
    /// at the next key.
    MenuItem* getFocused() const { return focused_.get(); }
    /// Draws a ring around the focused button over everything else, since a button's own
    /// selected picture may differ too little from its normal one to be seen from a sofa.
    void draw(Renderer& renderer) const;
    /// The buttons a tap at their centre would reach, on menus that allow navigation.
    static std::vector<MenuItem*> reachableItems();
    /// Whether `item` is one of reachableItems().
    static bool isReachable(MenuItem* item);
    /// The centre of `item` in design units.
    static Vec2 centreOf(const MenuItem* item);

private:
    void focus(MenuItem* item);
    void move(Vec2 direction, const std::vector<MenuItem*>& reachable);
    /// The reachable button nearest the focused one in `direction`, or nullptr.
    MenuItem* nearest(Vec2 direction, const std::vector<MenuItem*>& reachable) const;
    void press();

    RefPtr<MenuItem> focused_;
    std::optional<Vec2> lastSpot_;  // centre of the last focused button, kept after it goes
};

}  // namespace eng
