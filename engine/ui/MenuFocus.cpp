/*
 * Moves a selected state between menu items by key and turns a press into a synthetic tap.
 * handleKey first rebuilds the list of reachable items, drops a focus no longer in it, then either
 * moves the focus or presses. The focus uses the same selected flag as a real touch, so press
 * clears and restores it around the tap.
 */
#include "engine/ui/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"

namespace eng {
namespace {

constexpr int kFocusTouchId = -30;     // the tap a press sends; apart from fingers and the HUD's key touches
constexpr float kOffAxisWeight = 2.0f;  // a button straight ahead beats a nearer one off to the side

bool directionOf(KeyCode key, Vec2& out) {
    switch (key) {
        case KeyCode::PadUp:
        case KeyCode::Up: out = {0, 1}; return true;
        case KeyCode::PadDown:
        case KeyCode::Down: out = {0, -1}; return true;
        case KeyCode::PadLeft:
        case KeyCode::Left: out = {-1, 0}; return true;
        case KeyCode::PadRight:
        case KeyCode::Right: out = {1, 0}; return true;
        default: return false;
    }
}

}  // namespace

MenuFocus::MenuFocus() = default;
MenuFocus::~MenuFocus() = default;

Vec2 MenuFocus::centreOf(const MenuItem* item) {
    const Size s = item->getContentSize();
    return item->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

std::vector<MenuItem*> MenuFocus::reachableItems() {
    std::vector<MenuItem*> out;
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    for (Menu* menu : Menu::onStage()) {
        if (!menu->isNavigable()) continue;
        for (MenuItem* item : menu->getItems()) {
            const Vec2 centre = centreOf(item);
            // itemAt rules out items that are hidden, disabled or covered at their centre by
            // another item of the menu; the dispatcher rules out menus whose touch would go
            // elsewhere.
            if (menu->itemAt(centre) == item && events.swallowingTargetAt(centre) == menu) out.push_back(item);
        }
    }
    return out;
}

void MenuFocus::focus(MenuItem* item) {
    if (focused_.get() == item) return;
    if (focused_) focused_->unselected();
    focused_ = item;
    if (focused_) focused_->selected();
}

void MenuFocus::move(Vec2 direction, const std::vector<MenuItem*>& reachable) {
    // The list must not be empty here, as topLeft is dereferenced; handleKey returns before that.
    if (!focused_) {
        // Top row first, then the leftmost of it.
        auto topLeft = std::min_element(reachable.begin(), reachable.end(), [](MenuItem* a, MenuItem* b) {
            const Vec2 pa = centreOf(a), pb = centreOf(b);
            return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
        });
        focus(*topLeft);
        return;
    }
    const Vec2 from = centreOf(focused_.get());
    MenuItem* best = nullptr;
    float bestScore = 0;
    for (MenuItem* item : reachable) {
        const Vec2 d = centreOf(item) - from;
        const float ahead = d.x * direction.x + d.y * direction.y;
        // Skips the focused item itself, at distance 0, and items level with it.
        if (ahead <= 0.5f) continue;
        const float aside = std::fabs(d.x * direction.y - d.y * direction.x);
        // Going right, an item 100 straight ahead scores 100, while one 60 ahead and 30 aside
        // scores 60 + 2 * 30 = 120 and loses.
        const float score = ahead + kOffAxisWeight * aside;
        if (!best || score < bestScore) best = item, bestScore = score;
    }
    if (best) focus(best);
}

void MenuFocus::press() {
    RefPtr<MenuItem> item = focused_;  // the tap may change screens and drop the focus
    const Vec2 at = centreOf(item.get());
    item->unselected();  // the menu shows the press itself
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    events.touchBegan(kFocusTouchId, at);
    events.touchEnded(kFocusTouchId, at);
    // The release left the item unselected; it is selected again only if it still holds the focus
    // and is on the stage.
    if (focused_ == item && item->isRunning()) item->selected();
}

bool MenuFocus::handleKey(KeyCode key) {
    Vec2 direction;
    const bool isMove = directionOf(key, direction);
    if (!isMove && key != KeyCode::PadSouth && key != KeyCode::Enter) return false;
    const std::vector<MenuItem*> reachable = reachableItems();
    if (focused_ && std::find(reachable.begin(), reachable.end(), focused_.get()) == reachable.end()) {
        focused_->unselected();
        focused_ = nullptr;
    }
    if (reachable.empty()) return true;
    // A press with no focus goes to move, which then ignores the direction and picks the top-left
    // item.
    if (isMove || !focused_) move(direction, reachable);
    else press();
    return true;
}

}  // namespace eng
