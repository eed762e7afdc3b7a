#pragma once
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
    /// Writes the session so far (seed, inputs, frames stepped) to `file`; false on failure.
    bool save(const std::string& file) const;
    const InputSession& getSession() const { return session_; }

    /// Reports one input about to be queued; stamped with the director's frame count.
    static void note(const InputRecord& input);
    static void noteTouch(InputRecord::Kind kind, int id, Vec2 location);
    static void noteKey(InputRecord::Kind kind, KeyCode key);
    static void noteWindow(InputRecord::Kind kind);

private:
    InputSession session_;
    Node* frameCounter_ = nullptr;  // retained; owns the per-frame timer that counts steps
};

}  // namespace eng
