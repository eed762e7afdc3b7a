#pragma once
#include "engine/platform/Vibrator.h"

namespace eng {

/// The browser's vibration (navigator.vibrate), where the browser has it.
class WebVibrator final : public Vibrator {
public:
    WebVibrator();
    bool available() const override { return available_; }
    void vibrate(float seconds) override;

private:
    bool available_;
};

}  // namespace eng
