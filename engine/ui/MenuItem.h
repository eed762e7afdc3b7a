#pragma once
#include <functional>

#include "engine/scene/Node.h"

namespace eng {

/// A button inside a Menu. The menu calls `selected` when a touch goes down on it (and again
/// when the touch comes back over it), `unselected` when the touch leaves or ends, and
/// `activate` when the touch is released over it. Default anchor (0.5, 0.5); opacity cascades
/// to the item's images. The concrete items are in MenuItemSprite.h and MenuItemImage.h;
/// Menu.h brings all of them.
class MenuItem : public Node {
public:
    /// Called on activation with the item itself as sender.
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool init(const Callback& callback);

    /// Runs the callback with this item as sender, if the item is enabled.
    virtual void activate();
    /// The item is pressed (a touch is down over it).
    virtual void selected() { selected_ = true; }
    /// The item is no longer pressed.
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    /// A disabled item ignores touches (the menu does not claim them) and activation.
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setCallback(const Callback& callback) { callback_ = callback; }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace eng
