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

/// Delivers touches and keys to listeners bound to nodes.
/// Priority follows the scene graph: the listener whose node was drawn on top is asked first
/// (by the draw order of the last traversal). A listener is inactive while its node is off
/// the stage (not running) or invisible along its parent chain.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    void addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node);
    void removeEventListener(Ref* listener);
    void removeEventListenersForTarget(Node* node);

    void dispatchTouchBegan(Touch* touch);
    void dispatchTouchMoved(Touch* touch);
    void dispatchTouchEnded(Touch* touch);
    void dispatchTouchCancelled(Touch* touch);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
