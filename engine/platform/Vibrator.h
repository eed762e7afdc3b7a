#pragma once

namespace eng {

/// The device's vibration for the game's feedback (the browser's, a game controller's rumble).
/// The stand-in has none.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    /// Whether a vibration would be felt now (the options screen offers its switch only then).
    virtual bool available() const { return false; }
    /// One pulse of `seconds`; nothing where none is available.
    virtual void vibrate(float seconds) { (void)seconds; }
};

}  // namespace eng
