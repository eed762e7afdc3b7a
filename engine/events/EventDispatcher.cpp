/*
 * Routes touches and keys to registered listeners and keeps the state that ties one input to the
 * next. A new touch is offered to the running scene's listeners from the topmost node down; those
 * that accept it are stored under the touch's id, and its later moves, end or cancel go to that
 * stored list alone. Keys go to node-bound listeners first, then to unbound ones, and a press ends
 * at the menu focus. Dispatches walk copies of the lists while a depth counter postpones erasing,
 * so handlers can change the registrations mid-walk.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace eng {

// The only reference is already queued for release, so the listener lasts until the next pool
// drain unless something retains it, as adding it to a dispatcher does.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

namespace {

using TouchListener = EventListenerTouchOneByOne;
using KeyListener = EventListenerKeyboard;

// Draw rank of every node drawn under the running scene (invisible subtrees are not drawn).
using DrawRanks = std::unordered_map<const Node*, size_t>;

// The first loop stops at the first child with z of 0 or more, so it relies on the children being
// sorted by z. An invisible node returns before its children are visited, which leaves the whole
// subtree without ranks.
void rankInDrawOrder(const Node* node, DrawRanks& ranks) {
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) rankInDrawOrder(children[i], ranks);
    // The number of nodes ranked so far is the next rank: for a root with leaf children at z -1, 0
    // and 2, the children get 0, 2 and 3 and the root gets 1.
    ranks.emplace(node, ranks.size());
    for (; i < children.size(); ++i) rankInDrawOrder(children[i], ranks);
}

bool onStage(const Node* node) { return node && node->isRunning(); }

}  // namespace

struct EventDispatcher::Impl {
    // Registration order; removed entries are erased when no dispatch is running.
    std::vector<RefPtr<TouchListener>> touchListeners;
    std::vector<RefPtr<KeyListener>> keyListeners;
    std::vector<RefPtr<KeyListener>> fixedKeyListeners;  // bound to no node; asked after the others
    // Used only for comparing addresses; the pointers are never dereferenced.
    std::vector<const Ref*> removed;  // removed during a dispatch, pending erase
    // One touch can have several claimers, since a listener that does not swallow lets the next
    // one be asked too.
    std::map<int, std::vector<RefPtr<TouchListener>>> claims;  // touch id → claiming listeners
    std::map<int, RefPtr<Touch>> touches;  // touches fed by id
    std::vector<KeyCode> held;             // keys down, oldest first
    // A depth rather than a flag: a handler may start another dispatch, and erasing has to wait
    // for the outermost one.
    int dispatching = 0;

    bool isRemoved(const Ref* listener) const {
        return std::find(removed.begin(), removed.end(), listener) != removed.end();
    }

    // A listener marked as removed counts as unregistered even though it is still listed, which
    // lets a handler remove it and add it back within one dispatch.
    bool isRegistered(const Ref* listener) const {
        if (isRemoved(listener)) return false;
        for (const auto& l : touchListeners)
            if (l.get() == listener) return true;
        for (const auto& l : keyListeners)
            if (l.get() == listener) return true;
        for (const auto& l : fixedKeyListeners)
            if (l.get() == listener) return true;
        return false;
    }

    void remove(const Ref* listener) {
        // Unbound at once: the node may be in its destructor.
        for (auto& l : touchListeners)
            if (l.get() == listener) l->setNode(nullptr);
        for (auto& l : keyListeners)
            if (l.get() == listener) l->setNode(nullptr);
        // Claims go at once, even during a dispatch, because deliverToClaimers walks its own copy.
        // Adding the listener back does not restore them.
        for (auto& [id, claimers] : claims)
            std::erase_if(claimers, [&](const RefPtr<TouchListener>& l) { return l.get() == listener; });
        // Running loops hold copies that still contain the listener, so erasing it from the lists
        // would not stop them; the mark is what makes them skip it.
        if (dispatching > 0) {
            if (!isRemoved(listener)) removed.push_back(listener);
            return;
        }
        std::erase_if(touchListeners, [&](const RefPtr<TouchListener>& l) { return l.get() == listener; });
        std::erase_if(keyListeners, [&](const RefPtr<KeyListener>& l) { return l.get() == listener; });
        std::erase_if(fixedKeyListeners, [&](const RefPtr<KeyListener>& l) { return l.get() == listener; });
    }

    // Only the outermost dispatch, where the depth returns to 0, does the postponed erasing; by
    // then remove() takes its erasing path instead of marking again.
    void endDispatch() {
        if (--dispatching > 0 || removed.empty()) return;
        const std::vector<const Ref*> gone = std::move(removed);
        removed.clear();
        for (const Ref* listener : gone) remove(listener);
    }

    // Visibility is not tested here; touchOrder handles it by leaving out nodes that have no draw
    // rank.
    bool usable(const TouchListener* l) const { return l->isEnabled() && !isRemoved(l) && onStage(l->getNode()); }

    enum class Phase { Moved, Ended, Cancelled };

    // Moved, ended and cancelled go only to the listeners that claimed the touch.
    void deliverToClaimers(Touch* touch, Phase phase) {
        auto it = claims.find(touch->getId());
        if (it == claims.end()) return;
        // A copy, because a handler may remove a claimer, or end this touch and so erase the
        // entry.
        const std::vector<RefPtr<TouchListener>> claimers = it->second;
        // An end or a cancel closes the claim before any handler runs, so a handler that begins a
        // new touch with the same id starts from an empty list.
        if (phase != Phase::Moved) claims.erase(it);
        ++dispatching;
        Event event;
        for (const auto& l : claimers) {
            if (!usable(l.get())) continue;
            // The function is copied so that a handler which reassigns its own member does not
            // destroy the code it is running in.
            const auto handler = phase == Phase::Moved  ? l->onTouchMoved
                                 : phase == Phase::Ended ? l->onTouchEnded
                                                         : l->onTouchCancelled;
            if (handler) handler(touch, &event);
            if (event.isStopped()) break;
        }
        endDispatch();
    }

    void deliverKey(KeyCode key, bool pressed) {
        // Working on a snapshot means that a listener added by a handler first hears the next key,
        // not this one.
        std::vector<RefPtr<KeyListener>> listeners = keyListeners;
        // Marks where the unbound listeners start: with two bound and one fixed, indexes 0 and 1
        // need a node on stage and index 2 does not.
        const size_t sceneListeners = listeners.size();
        listeners.insert(listeners.end(), fixedKeyListeners.begin(), fixedKeyListeners.end());
        ++dispatching;
        Event event;
        for (size_t i = 0; i < listeners.size(); ++i) {
            KeyListener* l = listeners[i].get();
            if (!l->isEnabled() || isRemoved(l) || (i < sceneListeners && !onStage(l->getNode()))) continue;
            const auto handler = pressed ? l->onKeyPressed : l->onKeyReleased;
            if (handler) handler(key, &event);
            if (event.isStopped()) break;
        }
        endDispatch();
    }
};

EventDispatcher::EventDispatcher() : impl_(new Impl) {}
EventDispatcher::~EventDispatcher() { delete impl_; }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node) {
    if (!listener || !node) return;
    // Checked before setNode, so a rejected second add leaves the listener bound to its first
    // node.
    if (impl_->isRegistered(listener)) {
        log("EventDispatcher: touch listener %p is already added", static_cast<void*>(listener));
        return;
    }
    listener->setNode(node);
    // Removed earlier in this dispatch: it is still listed, so it only needs un-marking.
    if (impl_->isRemoved(listener)) std::erase(impl_->removed, listener);
    else impl_->touchListeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node) {
    if (!listener || !node) return;
    if (impl_->isRegistered(listener)) {
        log("EventDispatcher: keyboard listener %p is already added", static_cast<void*>(listener));
        return;
    }
    listener->setNode(node);
    // Removed earlier in this dispatch: it is still listed, so it only needs un-marking.
    if (impl_->isRemoved(listener)) std::erase(impl_->removed, listener);
    else impl_->keyListeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListenerKeyboard* listener) {
    if (!listener) return;
    if (impl_->isRegistered(listener)) {
        log("EventDispatcher: keyboard listener %p is already added", static_cast<void*>(listener));
        return;
    }
    listener->setNode(nullptr);
    if (impl_->isRemoved(listener)) std::erase(impl_->removed, listener);
    else impl_->fixedKeyListeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(Ref* listener) {
    if (listener) impl_->remove(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Collected first, because remove() clears the node pointers this match depends on and may
    // erase from the lists being walked.
    std::vector<const Ref*> owned;
    for (const auto& l : impl_->touchListeners)
        if (l->getNode() == node) owned.push_back(l.get());
    for (const auto& l : impl_->keyListeners)
        if (l->getNode() == node) owned.push_back(l.get());
    for (const Ref* listener : owned) impl_->remove(listener);
}

// Touches by id ---------------------------------------------------------------------------------

void EventDispatcher::touchBegan(int id, const Vec2& location) {
    if (impl_->touches.count(id)) touchCancelled(id);  // a lost end: close the old touch first
    // The count goes from 1 at creation to 2 in the RefPtr, and the release below brings it back
    // to 1.
    RefPtr<Touch> touch(new Touch(id, location));
    touch->release();  // the RefPtr holds the only reference
    impl_->touches[id] = touch;
    dispatchTouchBegan(touch);
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
    auto it = impl_->touches.find(id);
    if (it == impl_->touches.end()) return;
    // Keeps the touch alive through the dispatch, since a handler may end or cancel this id and
    // erase the map entry.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(location);
    dispatchTouchMoved(touch);
}

void EventDispatcher::touchEnded(int id, const Vec2& location) {
    auto it = impl_->touches.find(id);
    if (it == impl_->touches.end()) return;
    RefPtr<Touch> touch = it->second;
    // Erased before the handlers run, so one that begins a touch with this id finds it free and
    // does not trigger a cancel.
    impl_->touches.erase(it);
    if (touch->getLocation() != location) touch->moveTo(location);
    dispatchTouchEnded(touch);
}

void EventDispatcher::touchCancelled(int id) {
    auto it = impl_->touches.find(id);
    if (it == impl_->touches.end()) return;
    RefPtr<Touch> touch = it->second;
    impl_->touches.erase(it);
    dispatchTouchCancelled(touch);
}

// Dispatch -----------------------------------------------------------------------------------------

// The usable touch listeners of the running scene in the order a new touch asks them.
std::vector<RefPtr<EventListenerTouchOneByOne>> EventDispatcher::touchOrder() const {
    std::vector<RefPtr<TouchListener>> out;
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene || impl_->touchListeners.empty()) return out;
    DrawRanks ranks;
    rankInDrawOrder(scene, ranks);
    struct Candidate {
        RefPtr<TouchListener> listener;
        size_t rank;
    };
    // With A, B and C added in that order on nodes of rank 3, 7 and 7, the result is B, C, A.
    std::vector<Candidate> order;
    for (const auto& l : impl_->touchListeners) {
        if (!impl_->usable(l.get())) continue;
        // A missing rank means that the node or an ancestor is invisible, or that the node lies
        // outside the walked scene.
        auto it = ranks.find(l->getNode());
        if (it != ranks.end()) order.push_back({l, it->second});
    }
    // Drawn last = on top = asked first; one node's listeners in the order they were added.
    std::stable_sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) { return a.rank > b.rank; });
    for (Candidate& c : order) out.push_back(std::move(c.listener));
    return out;
}

// Asks in the same order as dispatchTouchBegan but calls only claimsAt, so it cannot foresee a
// handler that would stop the event.
Node* EventDispatcher::swallowingTargetAt(const Vec2& location) {
    for (const auto& l : touchOrder()) {
        if (!l->onTouchBegan || !l->isSwallowTouches()) continue;
        if (!l->claimsAt || l->claimsAt(location)) return l->getNode();
    }
    return nullptr;
}

void EventDispatcher::dispatchTouchBegan(Touch* touch) {
    if (!touch) return;
    // The order is settled before the first handler runs, so a listener added during this round is
    // not asked about this touch.
    const std::vector<RefPtr<TouchListener>> order = touchOrder();
    if (order.empty()) return;

    ++impl_->dispatching;
    Event event;
    for (const RefPtr<TouchListener>& held : order) {
        TouchListener* l = held.get();
        if (!impl_->usable(l) || !l->onTouchBegan) continue;  // changed by an earlier handler
        const auto began = l->onTouchBegan;  // the handler may replace its own function
        if (began(touch, &event)) {
            // A listener removed during its own handler gets no claim, yet if it swallows touches
            // it still hides this one from those below.
            if (!impl_->isRemoved(l)) impl_->claims[touch->getId()].push_back(held);
            if (l->isSwallowTouches()) break;
        }
        // Stopping ends the round whether or not this listener claimed the touch; claims already
        // recorded stand.
        if (event.isStopped()) break;
    }
    impl_->endDispatch();
}

void EventDispatcher::dispatchTouchMoved(Touch* touch) {
    if (touch) impl_->deliverToClaimers(touch, Impl::Phase::Moved);
}

void EventDispatcher::dispatchTouchEnded(Touch* touch) {
    if (touch) impl_->deliverToClaimers(touch, Impl::Phase::Ended);
}

void EventDispatcher::dispatchTouchCancelled(Touch* touch) {
    if (touch) impl_->deliverToClaimers(touch, Impl::Phase::Cancelled);
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    std::vector<KeyCode>& held = impl_->held;
    // A repeated press keeps its first place in the list but is still delivered. The list is
    // updated first, so handlers that call heldKeys() see this key.
    if (std::find(held.begin(), held.end(), key) == held.end()) held.push_back(key);
    impl_->deliverKey(key, true);
    // Runs even when a listener stopped the event, as stopping only ends the loop in deliverKey.
    Director::getInstance().getMenuFocus().handleKey(key);
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    // Dropped before delivery, so a release handler no longer finds the key in heldKeys().
    std::erase(impl_->held, key);
    impl_->deliverKey(key, false);
}

// Refers to the live list, which later presses and releases change; copy it to keep a snapshot.
const std::vector<KeyCode>& EventDispatcher::heldKeys() const { return impl_->held; }

}  // namespace eng
