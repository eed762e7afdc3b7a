#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/events/Touch.h"

namespace eng {

/// Which physical key gives each of the game's rebindable keys (the jump key, the fly key…),
/// by the platform's key name ("Space", "W"), and which game-controller button gives each
/// rebindable Pad key, by the platform's button name ("a", "dpup"). The platform asks `keyFor`
/// before its own table, so a bound name wins and the key it replaced gives nothing; keys no
/// binding names keep the platform's table. The keyboard and the controller are bound apart:
/// a name swaps only with a key of its own device. While a capture is pending the platform
/// hands the next key's (or, for a Pad key, button's) name to it instead of pressing anything.
/// Main thread only.
class KeyBindings final {
public:
    enum class Device { Keyboard, Controller };
    /// The rebindable keys with the name that gives each one by default.
    struct Default {
        KeyCode key;
        const char* name;
    };
    static const std::vector<Default>& defaults();
    /// The Pad keys come from a controller, every other key from the keyboard.
    static Device deviceOf(KeyCode key);

    static KeyBindings& getInstance();

    /// Whether the platform lets the player rebind keys (a keyboard it reads by name).
    bool isRemappable() const { return remappable_; }
    void setRemappable(bool on) { remappable_ = on; }

    /// The name that gives `key` now ("" for a key that is not rebindable).
    std::string nameFor(KeyCode key) const;
    /// The rebindable key of `device` that `name` gives, KeyCode::None when it gives none of them
    /// (the platform's own table then decides), KeyCode::Other when a binding took it away from
    /// its default.
    KeyCode keyFor(const std::string& name, Device device = Device::Keyboard) const;
    /// `name` gives `key` from now on; the key that name gave before takes `key`'s old name, so
    /// no two keys share one. False (nothing changes) for a key that is not rebindable, an empty
    /// name or one holding ';' (the separator of what save writes).
    bool bind(KeyCode key, const std::string& name);
    /// Every key back to its default name.
    void reset();
    /// "3=W;18=x": the bindings that differ from the defaults, by the keys' numbers, to keep.
    std::string save() const;
    /// Reads what save wrote; unknown or broken parts are skipped, so a bad value gives defaults.
    void load(const std::string& saved);

    /// The next key (of the keyboard, or the next button of a controller) pressed goes to
    /// `onName` (with its name) and is not pressed in the game.
    void capture(std::function<void(const std::string& name)> onName, Device device = Device::Keyboard) {
        capture_ = std::move(onName);
        captureDevice_ = device;
    }
    bool isCapturing() const { return static_cast<bool>(capture_); }
    /// What the pending capture waits for.
    Device captureDevice() const { return captureDevice_; }
    void cancelCapture() { capture_ = nullptr; }
    /// Called by the platform in the input phase with the pressed key's name.
    void deliverCaptured(const std::string& name);

private:
    std::map<KeyCode, std::string> names_;  // rebindable key → its name now
    std::function<void(const std::string&)> capture_;
    Device captureDevice_ = Device::Keyboard;
    bool remappable_ = false;
};

}  // namespace eng
