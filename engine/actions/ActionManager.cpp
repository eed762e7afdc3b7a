#include "engine/actions/ActionManager.h"

#include <deque>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Actions of one target, in the order they were run. A removed action leaves a null slot until
// the next compaction, so callbacks of running actions can start and stop actions freely.
struct ActionTarget {
    Node* target = nullptr;  // retained while the entry is live
    std::vector<Action*> actions;  // retained; nullptr = removed
    size_t live = 0;
    bool paused = false;
    bool removed = false;
};

}  // namespace

struct ActionManager::Impl {
    std::deque<ActionTarget> targets;  // registration order; push_back keeps elements in place
    std::unordered_map<const Node*, ActionTarget*> index;  // live entries only
    bool dirty = false;  // some entry or slot is marked removed

    // The references are handed to the release pool rather than dropped here: the action may be
    // the one whose callback is running, and the target may be the node that asked.
    void removeAt(ActionTarget& t, size_t i) {
        Action* action = t.actions[i];
        t.actions[i] = nullptr;
        dirty = true;
        action->stop();
        action->autorelease();
        if (--t.live == 0) {
            t.removed = true;
            index.erase(t.target);
            t.target->autorelease();
        }
    }

    // Once per frame, after the actions ran: erasing at every removal would make tearing down a
    // big scene quadratic.
    void compact() {
        if (!dirty) return;
        dirty = false;
        std::erase_if(targets, [](const ActionTarget& t) { return t.removed; });
        index.clear();
        for (ActionTarget& t : targets) {
            std::erase(t.actions, nullptr);
            index[t.target] = &t;
        }
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
    for (ActionTarget& t : impl_->targets) {
        if (t.removed) continue;
        for (Action* action : t.actions) {
            if (!action) continue;
            action->stop();
            action->release();
        }
        t.target->release();
    }
    delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ActionManager: action %p is already running; not started again", static_cast<void*>(action));
        return;
    }
    ActionTarget* t;
    if (auto it = impl_->index.find(target); it != impl_->index.end()) {
        t = it->second;
    } else {
        t = &impl_->targets.emplace_back();
        t->target = target;
        t->paused = paused;
        target->retain();
        impl_->index[target] = t;
    }
    action->retain();
    t->actions.push_back(action);
    ++t->live;
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->getTarget()) return;
    auto it = impl_->index.find(action->getTarget());
    if (it == impl_->index.end()) return;
    ActionTarget& t = *it->second;
    for (size_t i = 0; i < t.actions.size(); ++i) {
        if (t.actions[i] == action) {
            impl_->removeAt(t, i);
            break;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = impl_->index.find(target);
    if (it == impl_->index.end()) return;
    ActionTarget& t = *it->second;
    for (size_t i = 0; i < t.actions.size() && !t.removed; ++i)
        if (t.actions[i]) impl_->removeAt(t, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = impl_->index.find(target);
    if (it == impl_->index.end()) return;
    ActionTarget& t = *it->second;
    for (size_t i = 0; i < t.actions.size(); ++i) {
        if (t.actions[i] && t.actions[i]->getTag() == tag) {
            impl_->removeAt(t, i);
            break;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = impl_->index.find(target);
    if (it == impl_->index.end()) return nullptr;
    for (Action* action : it->second->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = impl_->index.find(target);
    return it == impl_->index.end() ? 0 : it->second->live;
}

void ActionManager::pauseTarget(Node* target) {
    if (auto it = impl_->index.find(target); it != impl_->index.end()) it->second->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (auto it = impl_->index.find(target); it != impl_->index.end()) it->second->paused = false;
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    // Entries and actions added by callbacks are appended and first stepped next frame.
    for (size_t i = 0, n = m.targets.size(); i < n; ++i) {
        ActionTarget* t = &m.targets[i];
        for (size_t j = 0, count = t->actions.size(); j < count; ++j) {
            if (t->removed || t->paused) break;
            Action* action = t->actions[j];
            if (!action) continue;
            action->step(dt);
            // The step's callbacks may have removed it already.
            if (t->actions[j] == action && action->isDone()) m.removeAt(*t, j);
        }
    }
    m.compact();
}

}  // namespace eng
