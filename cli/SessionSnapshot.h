#pragma once
#include <cstdint>
#include <string>

namespace eng { class Node; }

/// The game's state at the end of a session, for telling a recording and its replay apart:
/// the frame, the run's score, distance and coins and the hero's position (while a run is on),
/// and the profile's coin balance and best score. Kept up to date by a per-frame timer, so it
/// still holds the last frame after the loop has torn the scene down.
class SessionSnapshot final {
public:
    SessionSnapshot() = default;
    ~SessionSnapshot();
    SessionSnapshot(const SessionSnapshot&) = delete;
    SessionSnapshot& operator=(const SessionSnapshot&) = delete;

    /// Starts following the frames (call before the game launches).
    void start();
    /// One line: "session end: frame F ..." with the figures above.
    std::string describe() const;

private:
    void capture();

    eng::Node* timerTarget_ = nullptr;  // retained; owns the per-frame timer
    uint64_t frame_ = 0;
    bool inRun_ = false;
    int score_ = 0, distance_ = 0, runCoins_ = 0;
    float heroX_ = 0, heroY_ = 0;
    int coinBalance_ = 0, bestScore_ = 0;
};
