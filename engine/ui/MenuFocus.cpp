#include "engine/ui/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"

namespace eng {
namespace {

constexpr int kFocusTouchId = -30;     // the tap a press sends; apart from fingers and the HUD's key touches
constexpr float kOffAxisWeight = 2.0f;  // a button straight ahead beats a nearer one off to the side
// The focus ring, in design units: a light band edged with a dark one, seen on light and dark
// pictures alike.
constexpr float kRingGap = 2.0f;
constexpr float kRingLight = 3.0f;
constexpr float kRingDark = 1.5f;
constexpr Color4B kRingLightColor{255, 255, 255, 255};
constexpr Color4B kRingDarkColor{40, 24, 8, 255};

/// Four bands of `width` just outside `box`.
void drawFrame(Renderer& renderer, const Rect& box, float width, Color4B color) {
    const AffineTransform at = AffineTransform::identity();
    const float x0 = box.getMinX() - width, x1 = box.getMaxX(), y0 = box.getMinY() - width, y1 = box.getMaxY();
    const float w = box.size.width + 2 * width, h = box.size.height;
    renderer.drawSolidRect(at, Rect(x0, y0, w, width), color);
    renderer.drawSolidRect(at, Rect(x0, y1, w, width), color);
    renderer.drawSolidRect(at, Rect(x0, box.getMinY(), width, h), color);
    renderer.drawSolidRect(at, Rect(x1, box.getMinY(), width, h), color);
}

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

namespace {
/// Whether a tap at the centre of `item`, one of `menu`'s, would reach it.
bool tapReaches(Menu* menu, MenuItem* item) {
    const Vec2 centre = MenuFocus::centreOf(item);
    return menu->itemAt(centre) == item && Director::getInstance().getEventDispatcher().swallowingTargetAt(centre) == menu;
}
}  // namespace

std::vector<MenuItem*> MenuFocus::reachableItems() {
    std::vector<MenuItem*> out;
    for (Menu* menu : Menu::onStage()) {
        if (!menu->isNavigable()) continue;
        for (MenuItem* item : menu->getItems()) {
            if (tapReaches(menu, item)) out.push_back(item);
        }
    }
    return out;
}

bool MenuFocus::isReachable(MenuItem* item) {
    for (Menu* menu : Menu::onStage()) {
        if (menu == item->getParent()) return menu->isNavigable() && tapReaches(menu, item);
    }
    return false;
}

void MenuFocus::focus(MenuItem* item) {
    if (focused_.get() == item) return;
    if (focused_) focused_->unselected();
    focused_ = item;
    if (!focused_) return;
    focused_->selected();
    // A button in a part-hidden cell is scrolled wholly into view, so the player sees the focus.
    if (TableView* table = TableView::holding(item)) table->scrollToShow(item);
    lastSpot_ = centreOf(item);
}

MenuItem* MenuFocus::nearest(Vec2 direction, const std::vector<MenuItem*>& reachable) const {
    const Vec2 from = centreOf(focused_.get());
    MenuItem* best = nullptr;
    float bestScore = 0;
    for (MenuItem* item : reachable) {
        const Vec2 d = centreOf(item) - from;
        const float ahead = d.x * direction.x + d.y * direction.y;
        if (ahead <= 0.5f) continue;
        const float aside = std::fabs(d.x * direction.y - d.y * direction.x);
        const float score = ahead + kOffAxisWeight * aside;
        if (!best || score < bestScore) best = item, bestScore = score;
    }
    return best;
}

void MenuFocus::move(Vec2 direction, const std::vector<MenuItem*>& reachable) {
    if (!focused_) {
        if (lastSpot_) {
            // The button that had the focus went (a press replaced it, a dialog came or went):
            // the nearest one to where it was, so the player keeps their place.
            const Vec2 spot = *lastSpot_;
            focus(*std::min_element(reachable.begin(), reachable.end(), [&](MenuItem* a, MenuItem* b) {
                return centreOf(a).distance(spot) < centreOf(b).distance(spot);
            }));
            return;
        }
        // Top row first, then the leftmost of it.
        auto topLeft = std::min_element(reachable.begin(), reachable.end(), [](MenuItem* a, MenuItem* b) {
            const Vec2 pa = centreOf(a), pb = centreOf(b);
            return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
        });
        focus(*topLeft);
        return;
    }
    MenuItem* best = nearest(direction, reachable);
    // Within a table the list goes on before the focus leaves it: the cells beyond the view
    // are not built until scrolled to, so the next one is brought into view and looked at too.
    TableView* table = TableView::holding(focused_.get());
    if (table && (!best || TableView::holding(best) != table) && table->scrollToNextCell(focused_.get(), direction)) {
        if (MenuItem* inTable = nearest(direction, reachableItems()); inTable && TableView::holding(inTable) == table)
            best = inTable;
    }
    if (best) focus(best);
}

void MenuFocus::draw(Renderer& renderer) const {
    // A button a screen or dialog now covers keeps the focus until the next key, but no ring.
    if (!focused_ || !focused_->isRunning() || !isReachable(focused_.get())) return;
    const Size s = focused_->getContentSize();
    Rect box = focused_->getNodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
    box = Rect(box.getMinX() - kRingGap, box.getMinY() - kRingGap, box.size.width + 2 * kRingGap,
               box.size.height + 2 * kRingGap);
    drawFrame(renderer, box, kRingLight, kRingLightColor);
    box = Rect(box.getMinX() - kRingLight, box.getMinY() - kRingLight, box.size.width + 2 * kRingLight,
               box.size.height + 2 * kRingLight);
    drawFrame(renderer, box, kRingDark, kRingDarkColor);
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
