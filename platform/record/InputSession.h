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
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased, Background, Foreground,
                      FocusLost };
    uint64_t frame = 0;
    Kind kind = Kind::TouchBegan;
    int id = 0;          // touch id (touches only)
    Vec2 location;       // design units (touches only)
    KeyCode key = KeyCode::None;  // keys only
};

/// A recorded session: the virtual clock's start second, a fingerprint of the game's files, the
/// inputs in the order they were queued, and the number of steps the session ran.
struct InputSession {
    /// The longest session a recording holds: a day of steps at 60 per second. A recording past
    /// it is refused, so a damaged end line cannot make a replay run for years.
    static constexpr uint64_t kMaxFrames = 24ull * 60 * 60 * 60;
    /// The largest recording read, in bytes and lines: a day of steps with an input in every
    /// twentieth of them is about 260,000 lines, 8 MB.
    static constexpr size_t kMaxBytes = 64u << 20;
    static constexpr size_t kMaxLines = 2'000'000;

    long seed = 0;
    std::string assets;  // fingerprint of the asset files; "" in recordings made before it existed
    std::string profile;  // fingerprint of the profile the session started on; "" in older recordings
    std::string profileData;  // that profile's bytes, so a replay can start on a copy; "" when there was none
    std::vector<InputRecord> inputs;
    uint64_t endFrame = 0;
    /// Set by `load` for a recording whose writer died: it has no end line, and plays to the
    /// last step it says it reached.
    bool cutShort = false;

    /// Writes the session as text; false (and one log line) when the file cannot be written.
    bool save(const std::string& file) const;
    /// Reads a session written by `save` or by a recorder as it went. On failure returns false
    /// and sets `error` to what is wrong and where (file and line); `out` is then unspecified.
    static bool load(const std::string& file, InputSession& out, std::string& error);

    /// The lines of the file format, for writers that append as the session goes.
    static std::string headerText(long seed, const std::string& assets, const std::string& profile = "",
                                  const std::string& profileData = "");
    static std::string inputLine(const InputRecord& input);
    static std::string reachedLine(uint64_t frame);
    static std::string endLine(uint64_t frame);
};

}  // namespace eng
