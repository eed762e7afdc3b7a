#pragma once
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

/// Timing contract of one frame (Director::stepFrame runs the phases in this order):
///   1. input events are dispatched;
///   2. running actions advance;
///   3. per-frame updates (`Node::scheduleUpdate`) run;
///   4. timers run target by target, in the order the targets were registered (a target is
///      registered by its first timer and unregistered when its last timer goes); within a
///      target, in scheduling order;
///   5. the release pool drains;
///   6. the frame is drawn.
/// A repeating timer of interval i accumulates the frame dt; when the accumulated time reaches
/// i it fires once (never more than once per frame) with dt = the accumulated time, and the
/// accumulator restarts from 0. An interval shorter than a frame therefore fires every frame.
/// A one-shot timer fires once by the same rule and is removed. A timer scheduled during frame
/// N starts accumulating in frame N + 1. Unscheduling (one timer or all of a target's) from
/// inside a callback is safe. A paused target's timers do not accumulate.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Adds a timer (interval or delay in seconds). Targets are not retained: a node unschedules
    /// itself when destroyed. `paused` applies when the target has no timers yet; otherwise the
    /// timer joins the target's state. An existing key keeps its callback and accumulated time
    /// and takes the new interval and repeat mode.
    void schedule(const TimerCallback& callback, Node* target, float interval, bool once,
                  const std::string& key, bool paused);
    void unschedule(const std::string& key, Node* target);
    /// Removes every timer of target and its per-frame update.
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    /// Per-frame update: calls target->update(dt) in phase 3, in registration order.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Marks the start of a frame (before input): timers and updates scheduled from here on,
    /// or between frames, start in the next frame.
    void beginFrame();
    /// Phases 3 and 4 of the frame. dt in seconds.
    void update(float dt);
    /// Number of live timers (for tests and benchmarks).
    size_t timerCount() const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
