/*
 * Keeps a value inside a range and routes one touch at a time to the subclass hooks. Both range
 * setters go through setValue, which clamps, redraws and then notifies. The touch listener is
 * built on the first onEnter, kept until destruction, and registered only between onEnter and
 * onExit. The id stored when a touch is claimed ties later moves and the release to it.
 */
#include "engine/ui/Control.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/ui/TableView.h"

namespace eng {

namespace {
constexpr float kMinRange = 1.0f;  // range forced open when a bound crosses the other
}

bool Control::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Control::~Control() {
    if (listener_) listener_->release();
}

void Control::setMinimumValue(float v) {
    min_ = v;
    // With the range 0..1, a minimum of 5 pushes the maximum to 6, and setValue then lifts a value
    // of 0 to 5 and notifies.
    if (max_ <= min_) max_ = min_ + kMinRange;
    setValue(value_);
}

void Control::setMaximumValue(float v) {
    max_ = v;
    if (min_ >= max_) min_ = max_ - kMinRange;
    setValue(value_);
}

void Control::setValue(float v) {
    const float clamped = std::clamp(v, min_, max_);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even for an unchanged value, since the range may have moved: 0.5 fills half of 0..1 but
    // a quarter of 0..2.
    layoutForValue();
    if (changed && onValueChanged_) {
        // The callback may drop the last reference to this control or replace onValueChanged_, so
        // both are held locally during the call.
        RefPtr<Control> keep(this);
        ValueChangedCallback callback = onValueChanged_;
        callback(this);
    }
}

bool Control::mayClaim(const Vec2& worldPoint) const {
    if (tracking_ || !enabled_) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return !TableView::isClippedAway(this, worldPoint);
}

void Control::onEnter() {
    Node::onEnter();
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event*) {
            if (!mayClaim(t->getLocation()) || !touchBegan(convertToNodeSpace(t->getLocation()))) return false;
            tracking_ = true;
            touchId_ = t->getId();
            return true;
        };
        listener_->onTouchMoved = [this](Touch* t, Event*) {
            if (!tracking_ || t->getId() != touchId_ || !enabled_) return;
            touchMoved(convertToNodeSpace(t->getLocation()), convertToNodeSpace(t->getPreviousLocation()));
        };
        listener_->onTouchEnded = [this](Touch* t, Event*) {
            if (!tracking_ || t->getId() != touchId_) return;
            // Cleared even when the control was disabled mid-touch, or no later touch could be
            // claimed.
            tracking_ = false;
            if (enabled_) touchEnded(convertToNodeSpace(t->getLocation()));
        };
        listener_->onTouchCancelled = [this](Touch*, Event*) { tracking_ = false; };
        // A disabled or hidden control lets touches, and so the menu focus, through to what
        // lies below it.
        listener_->claimsAt = [this](const Vec2& world) { return mayClaim(world); };
    }
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Control::onExit() {
    if (listener_) Director::getInstance().getEventDispatcher().removeEventListener(listener_);
    tracking_ = false;
    Node::onExit();
}

}  // namespace eng
