#pragma once
#include <cstdio>
#include <string>

#include "platform/record/InputSession.h"

namespace eng {

class Node;

/// Writes down every input the platform queues into the director, with its frame number.
/// The platform's input paths (window input, the headless driver, the window's background and
/// foreground) report through `note`; it does nothing while no recorder is active.
class InputRecorder final {
public:
    /// `seed` is the virtual clock's start second of the session being recorded.
    explicit InputRecorder(long seed);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Makes this the recorder `note` reports to and starts counting frames (call before the
    /// game launches). Only one recorder is active; the destructor deactivates it.
    void start();
    /// Writes the session to `file` as it goes, so a crash keeps what was played: the header and
    /// what was noted so far at once, then every input as it comes, a mark of the steps reached
    /// every kFlushFrames steps, and everything flushed then and when the window goes to the
    /// background. `assets` is the fingerprint of the game's files, `profile` that of the profile
    /// the session starts on and `profileData` its bytes. False (one log line) when the file
    /// cannot be written.
    bool writeAsItGoes(const std::string& file, const std::string& assets, const std::string& profile = "",
                       const std::string& profileData = "");
    /// Ends the file begun by writeAsItGoes with the end line; false (one log line) when any of
    /// it could not be written.
    bool finish();
    const InputSession& getSession() const { return session_; }

    /// Two seconds of steps at 60 per second.
    static constexpr uint64_t kFlushFrames = 120;

    /// Reports one input about to be queued; stamped with the director's frame count.
    static void note(const InputRecord& input);
    static void noteTouch(InputRecord::Kind kind, int id, Vec2 location);
    static void noteKey(InputRecord::Kind kind, KeyCode key);
    static void noteWindow(InputRecord::Kind kind);

private:
    void append(const std::string& text);
    void flushFile();

    InputSession session_;
    std::string file_;
    std::FILE* out_ = nullptr;  // while writing as it goes
    bool writeFailed_ = false;
    Node* frameCounter_ = nullptr;  // retained; owns the per-frame timer that counts steps
};

}  // namespace eng
