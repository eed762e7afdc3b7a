#pragma once
#include <functional>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

/// Base of the value controls (slider, dial): a value kept inside [minimum, maximum], an
/// enabled switch, and one touch at a time routed to the subclass while enabled and visible.
/// A disabled control shows its value but claims no touches. Anchor (0.5, 0.5).
class Control : public Node {
public:
    /// Called after the value changed, with the control as sender.
    using ValueChangedCallback = std::function<void(Ref* sender)>;

    bool init() override;
    ~Control() override;

    /// Raises the maximum when needed so the range stays non-empty; the value is clamped again.
    void setMinimumValue(float v);
    float getMinimumValue() const { return min_; }
    /// Lowers the minimum when needed so the range stays non-empty; the value is clamped again.
    void setMaximumValue(float v);
    float getMaximumValue() const { return max_; }
    /// Sets the value clamped to [minimum, maximum].
    void setValue(float v);
    float getValue() const { return value_; }
    /// The value as a fraction of the range, 0..1.
    float getFraction() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setValueChangedCallback(const ValueChangedCallback& callback) { onValueChanged_ = callback; }

    void onEnter() override;
    void onExit() override;

protected:
    /// Redraws the parts for the current value.
    virtual void layoutForValue() = 0;
    /// A touch went down at `local` (node space); true claims it.
    virtual bool touchBegan(const Vec2& local) = 0;
    /// The claimed touch moved from `previousLocal` to `local`.
    virtual void touchMoved(const Vec2& local, const Vec2& previousLocal) = 0;
    /// The claimed touch was released at `local`.
    virtual void touchEnded(const Vec2& local) { (void)local; }

private:
    /// Whether a touch at `worldPoint` may be offered to touchBegan: enabled, shown, not
    /// tracking one already, and not where a table clips the control away.
    bool mayClaim(const Vec2& worldPoint) const;

    float min_ = 0, max_ = 1, value_ = 0;
    bool enabled_ = true;
    bool tracking_ = false;
    int touchId_ = 0;
    ValueChangedCallback onValueChanged_;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};

}  // namespace eng
