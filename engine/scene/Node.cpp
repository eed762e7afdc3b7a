/*
 * Implements the scene tree: a parent retains its children and keeps them sorted by z-order, then
 * by arrival, which is also the order they are drawn in. Entering or leaving the stage passes down
 * the tree and resumes or pauses the timers and actions, which live in the director's scheduler
 * and action manager with the node as their target. Callbacks may change the tree while it is
 * being walked, so those walks use retained copies of the child list. A node moved in the latest
 * step can be drawn part of the way between its old and new position.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

uint64_t gArrivalCounter = 0;  // process-wide, so arrival numbers never repeat
uint64_t gDrawCounter = 0;     // grows with every node drawn; higher = on top
uint64_t gStep = 0;            // number of the step running or last run
float gDrawBlend = 1;

// Multiplies two opacities as fractions of 255. Adding 127 rounds to the nearest value: 128 and
// 127 give 16383 / 255 = 64, where plain division would give 63. An opacity of 255 leaves the
// other unchanged.
uint8_t multiplyOpacity(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

bool drawnBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getArrivalOrder() < b->getArrivalOrder();
}

// Children retained for the length of a walk that runs callbacks, which may remove them.
class ChildSnapshot {
public:
    // Copying the vector also keeps the loop valid when a callback inserts into or erases from the
    // live list.
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes_(children) {
        for (Node* n : nodes_) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes_) n->release();
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

private:
    std::vector<Node*> nodes_;
};

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

// Remembered so that a node made during a step is drawn where it was put, not sliding in from its
// initial position.
Node::Node() : madeInStep_(gStep) {}

Node::~Node() {
    // Nothing may call back into a destroyed node: timers, listeners and observers go with it.
    // (Running actions retain their target, so none can be left.)
    Director& director = Director::getInstance();
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
    NotificationCenter::getInstance().removeAllObservers(this);
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node, so its link back is cut before the
        // reference is dropped.
        child->parent_ = nullptr;
        child->release();
    }
}

// Geometry ----------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    // Only the first move in a step saves the start. Going from 10 to 14 and then to 20 in one
    // step keeps 10 as the place to blend from.
    if (movedInStep_ != gStep) {
        stepStartPosition_ = position_;
        movedInStep_ = gStep;
    }
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    transformDirty_ = true;  // the anchor in points moves with the size
}

uint8_t Node::getDisplayedOpacity() const {
    // Climbs the parents for as long as they cascade; the first one that does not ends the chain
    // with 255.
    const uint8_t inherited = parent_ && parent_->cascadeOpacity_ ? parent_->getDisplayedOpacity() : 255;
    return multiplyOpacity(opacity_, inherited);
}

// Tree --------------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_ || child == this) {
        log("Node::addChild: node %p already has a parent; not added again", static_cast<void*>(child));
        return;
    }
    insertChild(child, zOrder, tag);
    // Comes after the insertion, so the child's onEnter can reach its parent. Under a parent that
    // is off stage, the child enters later, from the parent's own onEnter.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int zOrder, int tag) {
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = ++gArrivalCounter;
    // Newest arrival: it goes after every sibling with the same or a lower z-order.
    auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    // Into the z-orders -1, 0, 0, 5 a new child of 0 goes at index 3. This relies on the list
    // being sorted already.
    children_.insert(at, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);  // the callbacks below may remove it again
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Looked up only after the callbacks, which may have added or removed siblings and so shifted
    // its place.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // removed from inside its own onExit
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // Emptied before any callback runs: a callback that removes one of these children finds
    // nothing to erase and so does not release it twice, and children added meanwhile stay.
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
    // Released in a second pass, so that earlier siblings still exist while the callbacks of later
    // ones run.
    for (Node* child : old) child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z) {
    if (parent_) parent_->reorderChild(this, z);
    else zOrder_ = z;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // The new number puts the child above its equals even when the z-order stays the same: A, B, C
    // at 0 become B, C, A after A is reordered to 0.
    child->arrival_ = ++gArrivalCounter;
    sortChildren();
}

void Node::sortChildren() { std::stable_sort(children_.begin(), children_.end(), drawnBefore); }

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Only the root can be the scene here, so a detached subtree gives nullptr.
    return root->isScene() ? static_cast<Scene*>(const_cast<Node*>(root)) : nullptr;
}

// Stage -------------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so a child added by a callback enters at once through
    // addChild.
    running_ = true;
    resumeSchedulerAndActions();
    ChildSnapshot children(children_);
    // Checked again for each child, because a sibling's onEnter may have removed it, let it enter
    // already, or taken this node off the stage.
    for (Node* child : children)
        if (child->parent_ == this && !child->running_ && running_) child->onEnter();
}

void Node::onExit() {
    // Cleared first, so that a child added by an exit callback does not enter.
    running_ = false;
    pauseSchedulerAndActions();
    ChildSnapshot children(children_);
    for (Node* child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    // Drops actions and timers for good, whereas onExit only pauses them for a later return to the
    // stage.
    stopAllActions();
    unscheduleAllCallbacks();
    ChildSnapshot children(children_);
    for (Node* child : children) child->cleanup();
}

// Timers ------------------------------------------------------------------------------------------

void Node::schedule(const TimerCallback& callback, float interval, const std::string& key) {
    // Passing the paused state on makes a timer set on a paused node wait until
    // resumeSchedulerAndActions; runAction does the same for actions.
    Director::getInstance().getScheduler().schedule(callback, this, interval, false, key, schedulingPaused_);
}

void Node::scheduleOnce(const TimerCallback& callback, float delay, const std::string& key) {
    Director::getInstance().getScheduler().schedule(callback, this, delay, true, key, schedulingPaused_);
}

void Node::unschedule(const std::string& key) { Director::getInstance().getScheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { Director::getInstance().getScheduler().unscheduleAllForTarget(this); }

void Node::scheduleUpdate() { Director::getInstance().getScheduler().scheduleUpdate(this, schedulingPaused_); }

void Node::unscheduleUpdate() { Director::getInstance().getScheduler().unscheduleUpdate(this); }

void Node::pauseSchedulerAndActions() {
    schedulingPaused_ = true;
    Director::getInstance().getScheduler().pauseTarget(this);
    Director::getInstance().getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    schedulingPaused_ = false;
    Director::getInstance().getScheduler().resumeTarget(this);
    Director::getInstance().getActionManager().resumeTarget(this);
}

// Actions -----------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    Director::getInstance().getActionManager().addAction(action, this, schedulingPaused_);
    return action;
}

void Node::stopAction(Action* action) {
    // The target check keeps one node from stopping an action that runs on another.
    if (action && action->getTarget() == this) Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopAllActions() { Director::getInstance().getActionManager().removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { Director::getInstance().getActionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return Director::getInstance().getActionManager().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// Transforms --------------------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // parent = translate(position) · rotate(clockwise) · scale · translate(−anchor)
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 pos = position_;
    // Position then names the corner instead of the anchor: at 10 with an anchor of 50, pos
    // becomes 60 and an unscaled, unrotated node gets tx = 10. Rotation and scale still turn about
    // the anchor.
    if (ignoreAnchor_) pos = pos + anchor;
    const auto [cosR, sinR] = cosSinOfDegrees(rotation_);
    AffineTransform t;
    t.a = cosR * scaleX_;
    // At 90° and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so (1, 0) goes to (0, -1), which
    // is clockwise with y pointing up.
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    // Chosen so that the anchor point lands exactly on pos whatever the rotation and scale.
    t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Uses the positions the logic set, not the blended ones that visit draws with, so the two can
    // differ while a move is being blended.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Drawing -----------------------------------------------------------------------------------------

void Node::setDrawBlend(float blend) { gDrawBlend = std::clamp(blend, 0.0f, 1.0f); }
float Node::getDrawBlend() { return gDrawBlend; }
// Nothing has to be cleared on the nodes: their stored step numbers simply stop matching.
void Node::beginStep() { ++gStep; }

AffineTransform Node::getDrawnNodeToParentTransform() const {
    AffineTransform local = getNodeToParentTransform();
    if (gDrawBlend < 1 && movedInStep_ == gStep && madeInStep_ != gStep) {
        // The position enters the transform as a plain offset, so shifting it back is exact.
        const Vec2 back = stepStartPosition_ - position_;
        // A longer move on either axis counts as a jump and is drawn at its end point at once.
        if (std::abs(back.x) <= kMaxBlendedMove && std::abs(back.y) <= kMaxBlendedMove) {
            // Moved from 100 to 110 with a blend of 0.25, back.x is -10 and tx shifts by -7.5, so
            // the node shows at 102.5.
            local.tx += back.x * (1 - gDrawBlend);
            local.ty += back.y * (1 - gDrawBlend);
        }
    }
    return local;
}

void Node::visit(Renderer& renderer, const AffineTransform& parent, uint8_t parentOpacity) {
    if (!visible_) return;
    const AffineTransform transform = getDrawnNodeToParentTransform().concat(parent);
    const uint8_t shown = multiplyOpacity(opacity_, parentOpacity);
    // A node that does not cascade passes on 255, so its children fade by their own opacity alone.
    const uint8_t passed = cascadeOpacity_ ? shown : 255;
    size_t i = 0;
    // Children below zero go under this node's own drawing and the rest over it: z-orders -2, 0, 3
    // draw as -2, the node, 0, 3. The list is walked live, so drawing must not add or remove
    // children.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, transform, passed);
    drawOrder_ = ++gDrawCounter;
    draw(renderer, transform, shown);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, transform, passed);
}

void shrinkToWidth(Node& node, float width) {
    const float content = node.getContentSize().width;
    // Only ever shrinks: content 300 wide gets a scale of 2/3 for a width of 200, while content of
    // 150 goes back to 1. The size is taken before scaling, so calling this again does not shrink
    // further.
    node.setScale(content > width && content > 0 ? width / content : 1.0f);
}

}  // namespace eng
