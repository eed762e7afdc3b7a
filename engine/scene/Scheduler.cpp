#include "engine/scene/Scheduler.h"

#include <deque>
#include <list>
#include <unordered_map>

#include "engine/actions/Action.h"

namespace eng {

namespace {

struct Timer {
    TimerCallback callback;
    std::string key;
    double interval = 0;
    double accumulated = 0;
    uint64_t startFrame = 0;  // first frame in which it accumulates
    bool once = false;
    bool removed = false;
};

// Timers of one target, in scheduling order. Removed entries are only marked, and erased once
// per frame after the timers ran, so callbacks can unschedule anything without invalidating
// the loops and tearing down a big scene stays linear.
// A list keeps each timer (and its running callback) in place while callbacks add timers.
struct TimerTarget {
    Node* target = nullptr;
    std::list<Timer> timers;
    size_t live = 0;
    bool paused = false;
    bool removed = false;
};

struct UpdateEntry {
    Node* target = nullptr;
    uint64_t startFrame = 0;
    bool paused = false;
    bool removed = false;
};

}  // namespace

struct Scheduler::Impl {
    std::deque<TimerTarget> targets;  // registration order; push_back keeps elements in place
    std::unordered_map<const Node*, TimerTarget*> timerIndex;  // live targets only
    std::vector<UpdateEntry> updates;  // registration order
    std::unordered_map<const Node*, size_t> updateIndex;  // position in `updates`, live only
    uint64_t frame = 0;
    size_t liveTimers = 0;
    bool dirty = false;  // some entry is marked removed

    Timer* findLive(TimerTarget& t, const std::string& key) {
        for (Timer& timer : t.timers)
            if (!timer.removed && timer.key == key) return &timer;
        return nullptr;
    }

    void removeTimer(TimerTarget& t, Timer& timer) {
        timer.removed = true;
        dirty = true;
        --liveTimers;
        if (--t.live == 0) {
            // The target leaves the order; its next timer registers it again at the end.
            t.removed = true;
            timerIndex.erase(t.target);
        }
    }

    void compact() {
        if (!dirty) return;
        dirty = false;
        std::erase_if(targets, [](const TimerTarget& t) { return t.removed; });
        timerIndex.clear();
        for (TimerTarget& t : targets) {
            t.timers.remove_if([](const Timer& timer) { return timer.removed; });
            timerIndex[t.target] = &t;
        }
        std::erase_if(updates, [](const UpdateEntry& u) { return u.removed; });
        updateIndex.clear();
        for (size_t i = 0; i < updates.size(); ++i) updateIndex[updates[i].target] = i;
    }
};

Scheduler::Scheduler() : impl_(new Impl) {}
Scheduler::~Scheduler() { delete impl_; }

void Scheduler::schedule(const TimerCallback& callback, Node* target, float interval, bool once,
                         const std::string& key, bool paused) {
    if (!target || !callback) return;
    TimerTarget* t = nullptr;
    if (auto it = impl_->timerIndex.find(target); it != impl_->timerIndex.end()) {
        t = it->second;
        if (Timer* existing = impl_->findLive(*t, key)) {
            existing->interval = interval;
            existing->once = once;
            return;
        }
    } else {
        t = &impl_->targets.emplace_back();
        t->target = target;
        t->paused = paused;
        impl_->timerIndex[target] = t;
    }
    Timer& timer = t->timers.emplace_back();
    timer.callback = callback;
    timer.key = key;
    timer.interval = interval;
    timer.once = once;
    timer.startFrame = impl_->frame + 1;
    ++t->live;
    ++impl_->liveTimers;
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    auto it = impl_->timerIndex.find(target);
    if (it == impl_->timerIndex.end()) return;
    TimerTarget& t = *it->second;
    if (Timer* timer = impl_->findLive(t, key)) impl_->removeTimer(t, *timer);
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    if (auto it = impl_->timerIndex.find(target); it != impl_->timerIndex.end()) {
        TimerTarget& t = *it->second;
        for (Timer& timer : t.timers)
            if (!timer.removed) impl_->removeTimer(t, timer);
    }
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    auto it = impl_->timerIndex.find(target);
    return it != impl_->timerIndex.end() && impl_->findLive(*it->second, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target || impl_->updateIndex.count(target)) return;
    impl_->updateIndex[target] = impl_->updates.size();
    impl_->updates.push_back({target, impl_->frame + 1, paused, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = impl_->updateIndex.find(target);
    if (it == impl_->updateIndex.end()) return;
    impl_->updates[it->second].removed = true;
    impl_->updateIndex.erase(it);
    impl_->dirty = true;
}

void Scheduler::pauseTarget(Node* target) {
    if (auto it = impl_->timerIndex.find(target); it != impl_->timerIndex.end()) it->second->paused = true;
    if (auto it = impl_->updateIndex.find(target); it != impl_->updateIndex.end()) impl_->updates[it->second].paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    if (auto it = impl_->timerIndex.find(target); it != impl_->timerIndex.end()) it->second->paused = false;
    if (auto it = impl_->updateIndex.find(target); it != impl_->updateIndex.end()) impl_->updates[it->second].paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    if (auto it = impl_->timerIndex.find(target); it != impl_->timerIndex.end()) return it->second->paused;
    if (auto it = impl_->updateIndex.find(target); it != impl_->updateIndex.end()) return impl_->updates[it->second].paused;
    return false;
}

void Scheduler::beginFrame() { ++impl_->frame; }

void Scheduler::update(float dt) {
    Impl& s = *impl_;

    // Per-frame updates. Entries appended during the loop have a later start frame.
    for (size_t i = 0, n = s.updates.size(); i < n; ++i) {
        const UpdateEntry& u = s.updates[i];
        if (u.removed || u.paused || u.startFrame > s.frame) continue;
        u.target->update(dt);
    }

    // Timers, target by target. Callbacks may append targets and timers (appending keeps
    // deque elements and list nodes in place) and erasure waits for compact().
    for (size_t i = 0; i < s.targets.size(); ++i) {
        TimerTarget& t = s.targets[i];
        if (t.removed || t.paused) continue;
        for (Timer& timer : t.timers) {
            if (timer.removed || timer.startFrame > s.frame) continue;
            if (t.paused) break;  // paused by an earlier callback of this target
            timer.accumulated += dt;
            if (timer.accumulated + kTimeSlack < timer.interval) continue;
            const float fired = static_cast<float>(timer.accumulated);
            timer.accumulated = 0;
            // A one-shot timer is gone before its callback runs, so the callback can schedule
            // the same key again.
            if (timer.once) s.removeTimer(t, timer);
            timer.callback(fired);
        }
    }

    s.compact();
}

size_t Scheduler::timerCount() const { return impl_->liveTimers; }

}  // namespace eng
