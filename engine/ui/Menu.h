#pragma once
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemSprite.h"

namespace eng {

/// A full-window layer at (0, 0) that holds menu items placed in its own space and turns touches
/// into item activations. A touch is claimed (and swallowed) only when it goes down on an
/// enabled, visible item of an enabled, visible menu; among overlapping items the one drawn on
/// top wins. The item shows its selected state while the touch is over it and is activated,
/// with itself as sender, when the touch is released over it; released elsewhere nothing
/// happens. An item drawn smaller than a fingertip reaches further: a touch beside it, within
/// kFingerShare of the window's height around its middle, counts as on it when no item's own
/// picture is under the touch (the nearest such item takes it). Opacity cascades to the items.
class Menu final : public Layer {
public:
    /// The least side of an item's reach, as a share of the window's height.
    static constexpr float kFingerShare = 0.1f;

    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    ~Menu() override;

    using Node::addChild;
    /// Adds an item the menu will route touches to.
    void addChild(MenuItem* item);
    void addChild(MenuItem* item, int zOrder);
    void addChild(MenuItem* item, int zOrder, int tag);

    /// A disabled menu claims no touches.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    /// The item a touch is down on, or nullptr.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    /// Whether a controller's focus may move onto the items (on by default; a menu whose
    /// buttons the controller works directly turns it off).
    void setNavigable(bool on) { navigable_ = on; }
    bool isNavigable() const { return navigable_; }
    /// The items in the order they were added.
    const RefVector<MenuItem>& getItems() const { return items_; }
    /// The enabled, visible item under `worldPoint` drawn on top, else the nearest one whose
    /// reach holds it, or nullptr.
    MenuItem* itemAt(const Vec2& worldPoint);

    void onEnter() override;
    void onExit() override;

    /// The menus on the stage now, in the order they entered.
    static const std::vector<Menu*>& onStage();

private:
    bool isShown() const;
    /// Forgets items that are no longer children.
    void pruneItems();
    void releaseSelection();

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);

    RefVector<MenuItem> items_;  // the children added as items; pruned when they leave
    RefPtr<MenuItem> selectedItem_;  // while a touch is claimed; kept even if it leaves the menu
    int touchId_ = 0;
    bool enabled_ = true;
    bool navigable_ = true;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};

}  // namespace eng
