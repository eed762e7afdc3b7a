#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Touch.h"

namespace eng {

class Node;

/// One-by-one touch listener. onTouchBegan returns whether the listener claims the touch;
/// moved, ended and cancelled go only to the listener that claimed it. A swallowing
/// listener that claims a touch hides it from the listeners below it.
class EventListenerTouchOneByOne : public Ref {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    /// Whether onTouchBegan would claim a touch at a design location, answered without side
    /// effects; a listener without it is taken to claim every touch.
    std::function<bool(const Vec2&)> claimsAt;
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    void setNode(Node* node) { node_ = node; }

private:
    bool swallow_ = false;
    bool enabled_ = true;
    Node* node_ = nullptr;  // not retained: the node removes its listeners when it is destroyed
};

class EventListenerKeyboard : public Ref {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    void setNode(Node* node) { node_ = node; }

private:
    bool enabled_ = true;
    Node* node_ = nullptr;
};

/// Delivers touches and keys to listeners bound to nodes. Listeners are retained while added.
/// Touch priority follows the scene graph: when a touch begins, the running scene is walked in
/// draw order (children with z < 0, the node, the other children) and the listener whose node
/// is drawn on top is asked first; listeners of one node are asked in the order they were added.
/// A touch listener is inactive while its node is off the stage (not under the running scene)
/// or invisible along its parent chain; a keyboard listener while its node is off the stage.
/// Disabled listeners are skipped. Handlers may add or remove listeners, or destroy nodes,
/// during a dispatch. A keyboard listener added with fixed priority is bound to no node: it hears
/// every key, after the scene's listeners, until it is removed.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    void addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node);
    /// Keys for the whole program rather than one screen (retained while added).
    void addEventListenerWithFixedPriority(EventListenerKeyboard* listener);
    void removeEventListener(Ref* listener);
    void removeEventListenersForTarget(Node* node);

    /// Touch input by finger id at a design location; the dispatcher keeps the Touch objects.
    /// The platform and the headless driver call these from Director::queueInput.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id);

    void dispatchTouchBegan(Touch* touch);
    void dispatchTouchMoved(Touch* touch);
    void dispatchTouchEnded(Touch* touch);
    void dispatchTouchCancelled(Touch* touch);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);
    /// The keys pressed and not yet released, in the order they went down: a screen that starts
    /// while one is held can take it as pressed.
    const std::vector<KeyCode>& heldKeys() const;

    /// The node of the swallowing listener a touch beginning at `location` would stop at, or
    /// nullptr when it would pass every listener; nothing is delivered.
    Node* swallowingTargetAt(const Vec2& location);

private:
    std::vector<RefPtr<EventListenerTouchOneByOne>> touchOrder() const;

    struct Impl;
    Impl* impl_;
};

}  // namespace eng
