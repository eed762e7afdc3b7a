#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/InputSink.h"

namespace eng { class Node; class Scene; }
class GameScene;

/// A bot that plays the whole game through the real input path: it taps the main menu's start
/// button, plays each run by touching the HUD's jump, fly, skill and item buttons at their
/// design positions, settles through the game-over and results close buttons, and prints one
/// line per run and the totals. It reads the running scene once per frame (a timer of its own)
/// and queues touches for the next frame, as a player's finger would.
class Autopilot final {
public:
    struct Options {
        int runs = 0;        // runs to play before quitting; 0 = no limit
        double minutes = 0;  // game minutes before quitting; 0 = no limit
        // Game seconds of each run the bot plays before it lets go, so the hero soon dies as a
        // player who stops would; 0 = plays every run to its end. Many short runs, for soaks.
        double handsOffAfterSeconds = 0;
    };
    struct RunSummary {
        std::string level;  // level file name, e.g. "gk3.xml"
        int distance = 0;
        int score = 0;
        int coins = 0;
        std::string cause;  // "fell", "caught", "enemy" or "time limit"
        double seconds = 0; // game time from the run's first frame to its end
    };

    /// Touches `fingers` and writes its lines to `out` (neither owned; both must outlive the
    /// bot; `out` may be nullptr for silence).
    Autopilot(Options options, eng::InputSink& fingers, std::FILE* out);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    /// Hooks the per-frame step into the director's scheduler; call before the game launches.
    void start();
    /// Prints the totals line (runs, mean survival, mean distance, score, coins).
    void printTotals() const;
    const std::vector<RunSummary>& getRuns() const { return runs_; }
    /// Whether the bot is playing a run now (from the run scene's arrival to the game-over).
    bool isPlayingRun() const { return screen_ == Screen::Run && !runOver_; }
    /// Wall time of the bot's own work in the last frame, in microseconds (benchmarks take it
    /// out of the frame's time).
    double getLastStepMicros() const { return lastStepMicros_; }

private:
    enum class Screen { Loading, Menu, Run, Results };

    void step();
    void play();
    void enterScreen(eng::Scene* scene);
    void stepMenu(eng::Node* layer);
    void stepRun(GameScene* run);
    void stepResults(eng::Node* layer);
    void playRun(GameScene* run);
    void finishRun(GameScene* run, const std::string& cause);
    void releaseFly(const eng::Node* fly);
    void tapNode(const eng::Node* node);
    void stopAll();

    Options options_;
    std::FILE* out_;
    eng::InputSink& fingers_;
    eng::Node* timerTarget_ = nullptr;  // retained; owns the per-frame timer
    Screen screen_ = Screen::Loading;
    // Not retained; compared only. A new scene is made while the old one still runs, and the
    // bot looks every frame, so a change always shows as a different address.
    eng::Scene* scene_ = nullptr;
    long frame_ = 0;                     // frames stepped since start
    long screenFrame_ = 0;               // frames since the current screen came up
    long runStartFrame_ = 0;
    bool runOver_ = false;               // the current run's summary is taken
    bool flyHeld_ = false;
    long nextPressFrame_ = 0;            // no HUD press before this frame
    std::map<const void*, std::pair<long, float>> lastEnemyX_;  // deadly enemies' frame and screen x when last seen
    std::map<const void*, long> birdHoverSince_;  // frame each hovering bird was first seen hovering
    long waitUntil_ = 0;                 // no menu taps before this frame
    bool stopped_ = false;
    double lastStepMicros_ = 0;
    std::vector<RunSummary> runs_;
};
