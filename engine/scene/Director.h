#pragma once
#include <functional>
#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/MenuFocus.h"

namespace eng {

class Renderer;

/// Owns the running scene, the scheduler, the action manager and the event dispatcher, and
/// steps frames. Design size is 800 × 480 with exact fit: design units are what every node
/// uses; the platform maps them to the window.
class Director {
public:
    static Director& getInstance();
    /// Tears the current scene down and resets the frame machinery (tests use it between cases).
    static void reset();

    /// First scene of the process; it enters the stage at once (retained).
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame: the old scene leaves the
    /// stage, is cleaned up (its actions and timers stop) and released, then the new one enters.
    /// A second call before that frame wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }

    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    void setDesignResolutionSize(float w, float h) { designSize_ = Size(w, h); }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    /// Frame loop on/off (the application stops it in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Asks the platform loop to quit.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    /// One fixed logic step of dt seconds: pending scene change, queued input, actions, updates,
    /// timers, release pool, then the game clock advances and the frame count grows. See
    /// Scheduler.h for the order.
    void stepFrame(float dt);
    /// Draws the running scene into `renderer` and flushes it.
    void drawScene(Renderer& renderer);
    /// Queues input for the next step; the platform and tests call these.
    void queueInput(std::function<void()> inputEvent);
    uint64_t getTotalFrames() const { return frames_; }
    /// True while stepFrame runs: input queued now is handled in the step after this one.
    bool isStepping() const { return stepping_; }

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actions_; }
    EventDispatcher& getEventDispatcher() { return *events_; }
    /// The controller's focus on the menus; key presses reach it after the key listeners.
    MenuFocus& getMenuFocus() { return *focus_; }

private:
    Director();
    void applyPendingScene();

    Scene* running_ = nullptr;   // retained
    Scene* pending_ = nullptr;   // retained
    Size designSize_{800, 480};
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool endRequested_ = false;
    bool stepping_ = false;
    uint64_t frames_ = 0;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<MenuFocus> focus_;
    std::vector<std::function<void()>> inputQueue_;
};

}  // namespace eng
