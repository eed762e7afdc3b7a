#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class Renderer;
class Scene;

/// Callback of a timer: receives the seconds accumulated since it last fired.
using TimerCallback = std::function<void(float)>;

/// A node of the scene graph. Children are retained by their parent and drawn in
/// (z-order, arrival) order; children with z < 0 are drawn before the node itself.
/// Default anchor is (0, 0); sprites and labels use (0.5, 0.5).
/// Rotation is in degrees, clockwise positive. Opacity is 0..255 and multiplies down the
/// tree when cascading is on (menus and menu items cascade to their images).
class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // Geometry -----------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    /// The anchor in content units (anchor × content size).
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float s) { scaleX_ = scaleY_ = s; transformDirty_ = true; }
    void setScaleX(float s) { scaleX_ = s; transformDirty_ = true; }
    void setScaleY(float s) { scaleY_ = s; transformDirty_ = true; }
    /// The x scale; meaningful as "the scale" only when x and y are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; transformDirty_ = true; }
    float getRotation() const { return rotation_; }
    /// Ignore the anchor when placing (layers and scenes do): position is the bottom-left corner.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; transformDirty_ = true; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Looks --------------------------------------------------------------------
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    /// Opacity after multiplying by cascading ancestors.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }

    // Tree ---------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Detaches and releases the child; with cleanup its actions and timers are stopped.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void reorderChild(Node* child, int zOrder);
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    /// The scene this node is in (walking up the parents), or nullptr.
    Scene* getScene() const;
    /// True for scene roots; getScene uses it instead of a type query.
    virtual bool isScene() const { return false; }

    // Stage ---------------------------------------------------------------------
    /// True between onEnter and onExit: the node is under the running scene.
    bool isRunning() const { return running_; }
    /// Called when the node (or an ancestor) is attached under the running scene; resumes its
    /// timers, actions and listeners. Overrides must call the base first.
    virtual void onEnter();
    /// Called when it leaves the stage; pauses timers, actions and listeners. Overrides call the base.
    virtual void onExit();
    /// Stops all actions and timers, down the tree.
    virtual void cleanup();

    // Timers (see Scheduler.h for the timing contract) ----------------------------
    /// Repeating timer under `key`; rescheduling an existing key changes its interval.
    void schedule(const TimerCallback& callback, float interval, const std::string& key);
    /// Timer that fires once after `delay` seconds, then is removed.
    void scheduleOnce(const TimerCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Calls update(dt) once per frame, in the per-frame update phase.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Actions --------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Transforms -----------------------------------------------------------------
    /// Node space → parent space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
    /// Content rectangle (0, 0, content size) mapped to the parent's space.
    Rect getBoundingBox() const;

    // Drawing ----------------------------------------------------------------------
    /// Draws this node and its children in order. `parent` maps the parent's space to the screen.
    virtual void visit(Renderer& renderer, const AffineTransform& parent, uint8_t parentOpacity);
    /// Draws this node's own content. `transform` maps node space to the screen.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*transform*/, uint8_t /*opacity*/) {}

    /// Smooth motion on any display: a position set during the latest step is drawn `blend` of
    /// the way from where that step found the node (0) to where it left it (1). The window loop
    /// sets it from the time since that step before each draw; 1, the default, draws the state
    /// as it is. A node made in that step, or moved further than kMaxBlendedMove in it (a
    /// jump to a new place, not motion), is drawn where it is. Game state never sees it.
    static void setDrawBlend(float blend);
    static float getDrawBlend();
    static constexpr float kMaxBlendedMove = 64;  // design units in one step, along either axis
    /// The director calls it as each step begins.
    static void beginStep();
    /// Node space → parent space as drawn now: getNodeToParentTransform under the draw blend.
    AffineTransform getDrawnNodeToParentTransform() const;

    /// Order number of the last draw traversal (higher = drawn later = on top). Touch priority
    /// follows the same order, walked afresh when a touch begins (see EventDispatcher).
    uint64_t getDrawOrder() const { return drawOrder_; }
    void setDrawOrder(uint64_t order) { drawOrder_ = order; }
    /// Monotonic arrival number among siblings, to keep equal z in insertion order.
    uint64_t getArrivalOrder() const { return arrival_; }

protected:
    /// Restores (z-order, arrival) order; children are kept sorted, so this runs after a reorder.
    void sortChildren();

private:
    void insertChild(Node* child, int zOrder, int tag);
    void detachChild(Node* child, bool cleanup);
    /// Paused while off the stage or paused explicitly; new timers and actions inherit it.
    bool isSchedulingPaused() const { return schedulingPaused_; }

    Vec2 position_;
    Vec2 stepStartPosition_;  // where the step numbered movedInStep_ found the node
    uint64_t movedInStep_ = 0;
    uint64_t madeInStep_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool ignoreAnchor_ = false;
    mutable AffineTransform transform_;  // node → parent, valid while !transformDirty_
    mutable bool transformDirty_ = true;  // set by every geometry setter
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    int zOrder_ = 0;
    int tag_ = -1;
    std::string name_;
    uint64_t arrival_ = 0;
    uint64_t drawOrder_ = 0;
    Node* parent_ = nullptr;  // not retained: the parent retains us
    std::vector<Node*> children_;  // retained; always sorted by (z-order, arrival)
    bool running_ = false;
    bool schedulingPaused_ = true;  // a new node is off the stage
};

/// Scales `node` evenly down, never up, so its content is at most `width` wide: a number that
/// grows keeps inside the box drawn for it.
void shrinkToWidth(Node& node, float width);

}  // namespace eng
