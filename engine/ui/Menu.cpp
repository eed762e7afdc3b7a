/*
 * Turns touches on a layer into item activations. The items_ list names the children that may be
 * pressed, while the children's drawing order decides which is on top; itemAt joins the two and
 * answers for the start, the moves and the release of a touch. selectedItem_ holds the pressed
 * item from claim to release and also marks the menu as busy. Entering the stage registers the
 * listener and adds the menu to a shared list; leaving undoes both and drops the selection.
 */
#include "engine/ui/Menu.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/ui/TableView.h"

namespace eng {
namespace {
std::vector<Menu*>& menusOnStage() {
    static std::vector<Menu*> menus;  // not retained: a menu leaves the list when it leaves the stage
    return menus;
}
}  // namespace

const std::vector<Menu*>& Menu::onStage() { return menusOnStage(); }

Menu* Menu::create() { return createAutoreleased<Menu>(); }

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (!menu) return nullptr;
    for (MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    return menu;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setPosition(Vec2(0, 0));
    setCascadeOpacityEnabled(true);
    return true;
}

Menu::~Menu() {
    std::erase(menusOnStage(), this);
    if (listener_) listener_->release();
}

void Menu::addChild(MenuItem* item) { addChild(item, item ? item->getLocalZOrder() : 0, item ? item->getTag() : -1); }

void Menu::addChild(MenuItem* item, int zOrder) { addChild(item, zOrder, item ? item->getTag() : -1); }

void Menu::addChild(MenuItem* item, int zOrder, int tag) {
    if (!item) return;
    Node::addChild(item, zOrder, tag);
    // An item removed and added again before a prune is still in items_, so this check keeps it
    // from being listed twice.
    if (!items_.contains(item)) items_.pushBack(item);
}

void Menu::setEnabled(bool on) {
    enabled_ = on;
    // Drops a press in progress, so releasing that finger later activates nothing.
    if (!on) releaseSelection();
}

void Menu::onEnter() {
    Layer::onEnter();
    menusOnStage().push_back(this);
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
        listener_->onTouchCancelled = [this](Touch*, Event*) { releaseSelection(); };
        // Must match the conditions of onTouchBegan, but selects nothing, so asking does not start
        // a press.
        listener_->claimsAt = [this](const Vec2& p) { return !selectedItem_ && enabled_ && isShown() && itemAt(p); };
    }
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    std::erase(menusOnStage(), this);
    if (listener_) Director::getInstance().getEventDispatcher().removeEventListener(listener_);
    releaseSelection();
    pruneItems();
    Layer::onExit();
}

void Menu::pruneItems() {
    // Runs backwards so an erase shifts only entries already checked.
    for (size_t i = items_.size(); i-- > 0;) {
        if (items_.at(i)->getParent() != this) items_.eraseAt(i);
    }
}

namespace {

/// The item's rectangle in world units.
Rect worldRect(const MenuItem* item) {
    const Size size = item->getContentSize();
    const Vec2 a = item->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = item->convertToWorldSpace(Vec2(size.width, size.height));
    // A flipped item swaps its corners, so min and abs keep the origin lowest and the size
    // positive.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

/// How far `point` lies outside `r` along x and y, or {-1, -1} when a finger there misses an
/// item drawn as `r`: its reach is `r` grown evenly, on the sides it is short, to `side`.
Vec2 reachMiss(const Rect& r, const Vec2& point, float side) {
    // With side 64, a 40 by 80 rectangle gets 12 extra on the left and right and none above or
    // below: a point 10 past its right edge gives (10, 0), one 15 past gives (-1, -1).
    const float padX = std::max(0.0f, (side - r.size.width) / 2), padY = std::max(0.0f, (side - r.size.height) / 2);
    const float dx = std::max({r.getMinX() - point.x, point.x - r.getMaxX(), 0.0f});
    const float dy = std::max({r.getMinY() - point.y, point.y - r.getMaxY(), 0.0f});
    return dx <= padX && dy <= padY ? Vec2(dx, dy) : Vec2(-1, -1);
}

}  // namespace

MenuItem* Menu::itemAt(const Vec2& worldPoint) {
    pruneItems();
    if (TableView::isClippedAway(this, worldPoint)) return nullptr;
    // A tenth of the screen's short side: about 7 mm on a phone held sideways. A point on an
    // item's own picture takes it; otherwise the nearest item whose reach holds the point.
    const float side = Director::getInstance().getWinSize().height * kFingerShare;
    MenuItem* nearest = nullptr;
    float nearestMiss = 0;
    // children are kept in drawing order, so the last hit is the one on top
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        for (MenuItem* item : items_) {
            if (static_cast<Node*>(item) != *it) continue;
            // The break leaves only the search through items_, so a hidden or disabled item lets
            // those drawn under it be hit.
            if (!item->isVisible() || !item->isEnabled()) break;
            const Size size = item->getContentSize();
            if (Rect(0, 0, size.width, size.height).containsPoint(item->convertToNodeSpace(worldPoint))) return item;
            const Vec2 miss = reachMiss(worldRect(item), worldPoint, side);
            // The strict comparison keeps the item drawn higher on a tie. Misses add both axes:
            // (3, 4) counts 7 and loses to (0, 6).
            if (miss.x >= 0 && (!nearest || miss.x + miss.y < nearestMiss)) {
                nearest = item;
                nearestMiss = miss.x + miss.y;
            }
            break;
        }
    }
    return nearest;
}

bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (selectedItem_ || !enabled_ || !isShown()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    selectedItem_ = item;
    touchId_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!selectedItem_ || touch->getId() != touchId_) return;
    const bool over = itemAt(touch->getLocation()) == selectedItem_.get();
    // Switches only when the finger crosses in or out, so selected and unselected are not called
    // on every move.
    if (over != selectedItem_->isSelected()) {
        if (over) selectedItem_->selected();
        else selectedItem_->unselected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (!selectedItem_ || touch->getId() != touchId_) return;
    RefPtr<Menu> keepMenu(this);  // the callback may remove the menu
    // Emptying selectedItem_ first frees the menu for a new touch and leaves releaseSelection
    // nothing to do if the callback disables or removes the menu.
    RefPtr<MenuItem> item = std::move(selectedItem_);
    const bool over = itemAt(touch->getLocation()) == item.get();
    item->unselected();
    if (over) item->activate();
}

void Menu::releaseSelection() {
    if (!selectedItem_) return;
    RefPtr<MenuItem> item = std::move(selectedItem_);
    item->unselected();
}

}  // namespace eng
