#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Runs actions on their targets. Targets and actions are retained while an action runs.
/// Starting or stopping actions from inside a callback of a running action is safe.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Phase 2 of the frame: advances every unpaused action by dt; finished ones are removed.
    void update(float dt);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
