#pragma once
namespace eng {
class EventListenerTouchOneByOne;
class Node;
}  // namespace eng

/// A screen's "layer touches": a swallowing touch listener bound to the screen's lowest node
/// (its background), so the screen's own buttons and tables, drawn later, are asked first and
/// every other touch stops here instead of reaching the screens below. Inactive while the
/// node is hidden or off the stage, as every listener is.
class MenuTouchGuard final {
public:
    MenuTouchGuard() = default;
    MenuTouchGuard(const MenuTouchGuard&) = delete;
    MenuTouchGuard& operator=(const MenuTouchGuard&) = delete;
    ~MenuTouchGuard();

    /// Binds the guard to `node` (not retained; the node must outlive the guard's use), enabled.
    void attach(eng::Node* node);
    void setEnabled(bool on);
    /// False before attach.
    bool isEnabled() const;

private:
    eng::EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};
