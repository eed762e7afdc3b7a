#pragma once
#include "engine/platform/Vibrator.h"

namespace eng {

class SdlInput;

/// The desktop's vibration: the rumble of the game controller in use (SdlInput::controllerInUse),
/// where it has one.
class SdlControllerRumble final : public Vibrator {
public:
    explicit SdlControllerRumble(const SdlInput& input) : input_(input) {}
    bool available() const override;
    void vibrate(float seconds) override;

private:
    const SdlInput& input_;  // outlives this: the window session unsets this before the input goes
};

}  // namespace eng
