/*
 * Maps platform key names to rebindable game keys by storing overrides on top of a fixed default
 * table. Lookups, swaps and saving all read the current name through nameFor, which prefers an
 * override. Loading passes each saved pair through bind, so restored bindings obey the same rules
 * as new ones.
 */
#include "engine/events/KeyBindings.h"

#include <charconv>
#include <sstream>

namespace eng {

const std::vector<KeyBindings::Default>& KeyBindings::defaults() {
    static const std::vector<Default> keys = {
        {KeyCode::Space, "Space"}, {KeyCode::F, "F"},    {KeyCode::S, "S"}, {KeyCode::Num1, "1"},
        {KeyCode::Num2, "2"},      {KeyCode::Num3, "3"}, {KeyCode::P, "P"},
        // A controller's, by position: Start and Back stay the pause and the way back.
        {KeyCode::PadSouth, "a"},  {KeyCode::PadEast, "b"},   {KeyCode::PadWest, "x"},
        {KeyCode::PadUp, "dpup"},  {KeyCode::PadLeft, "dpleft"}, {KeyCode::PadRight, "dpright"},
    };
    return keys;
}

KeyBindings::Device KeyBindings::deviceOf(KeyCode key) {
    // Relies on the controller keys lying in one unbroken run of the enum, from PadSouth to
    // PadStart.
    return key >= KeyCode::PadSouth && key <= KeyCode::PadStart ? Device::Controller : Device::Keyboard;
}

KeyBindings& KeyBindings::getInstance() {
    static KeyBindings bindings;
    return bindings;
}

std::string KeyBindings::nameFor(KeyCode key) const {
    if (auto it = names_.find(key); it != names_.end()) return it->second;
    for (const Default& d : defaults())
        if (d.key == key) return d.name;
    return "";
}

// After Space is bound to "W", "W" gives Space and "Space" gives Other, so the old key does not
// fall back to the platform's table.
KeyCode KeyBindings::keyFor(const std::string& name, Device device) const {
    for (const Default& d : defaults())
        if (deviceOf(d.key) == device && nameFor(d.key) == name) return d.key;
    for (const Default& d : defaults())
        if (deviceOf(d.key) == device && d.name == name) return KeyCode::Other;  // its key now has another name
    return KeyCode::None;
}

bool KeyBindings::bind(KeyCode key, const std::string& name) {
    const std::string old = nameFor(key);
    if (old.empty() || name.empty() || name.find(';') != std::string::npos) return false;
    // Binding Space to "F" hands "Space" to the F key, which keeps names unique within a device.
    for (const Default& d : defaults()) {
        if (d.key != key && deviceOf(d.key) == deviceOf(key) && nameFor(d.key) == name) names_[d.key] = old;
    }
    names_[key] = name;
    return true;
}

void KeyBindings::reset() { names_.clear(); }

std::string KeyBindings::save() const {
    std::string out;
    for (const Default& d : defaults()) {
        const std::string name = nameFor(d.key);
        if (name == d.name) continue;
        if (!out.empty()) out += ';';
        out += std::to_string(static_cast<int>(d.key)) + '=' + name;
    }
    return out;
}

void KeyBindings::load(const std::string& saved) {
    reset();
    std::stringstream parts(saved);
    std::string part;
    while (std::getline(parts, part, ';')) {
        const size_t eq = part.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        int number = -1;
        const auto [end, error] = std::from_chars(part.data(), part.data() + eq, number);
        // The whole text before '=' must be a number, so "3x=W" is skipped.
        if (error != std::errc() || end != part.data() + eq) continue;
        bind(static_cast<KeyCode>(number), part.substr(eq + 1));
    }
}

void KeyBindings::deliverCaptured(const std::string& name) {
    // Emptied before the call, so that onName can start a new capture without losing it.
    auto onName = std::move(capture_);
    capture_ = nullptr;
    if (onName) onName(name);
}

}  // namespace eng
