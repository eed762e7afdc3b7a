#include "engine/ui/MenuItem.h"

namespace eng {

MenuItem* MenuItem::create(const Callback& callback) { return createAutoreleased<MenuItem>(callback); }

bool MenuItem::init(const Callback& callback) {
    if (!Node::init()) return false;
    callback_ = callback;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the menu and this item with it
    Callback callback = callback_;  // ...or replace the callback while it runs
    callback(this);
}

}  // namespace eng
