#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/Touch.h"

namespace eng {

/// One input as the platform queued it into the director, stamped with the director's frame
/// count at that moment: it is handled in the input phase of the step that follows.
struct InputRecord {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased, Background, Foreground };
    uint64_t frame = 0;
    Kind kind = Kind::TouchBegan;
    int id = 0;          // touch id (touches only)
    Vec2 location;       // design units (touches only)
    KeyCode key = KeyCode::None;  // keys only
};

/// A recorded session: the virtual clock's start second, the inputs in the order they were
/// queued, and the number of steps the session ran.
struct InputSession {
    long seed = 0;
    std::vector<InputRecord> inputs;
    uint64_t endFrame = 0;

    /// Writes the session as text; false (and one log line) when the file cannot be written.
    bool save(const std::string& file) const;
    /// Reads a session written by `save`. On failure returns false and sets `error` to what is
    /// wrong and where (file and line); `out` is then unspecified.
    static bool load(const std::string& file, InputSession& out, std::string& error);
};

}  // namespace eng
