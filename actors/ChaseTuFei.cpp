/*
 * Puts the bandit chaser into its running state, keeping kind, animation and state in step, and
 * forwards the animation's frame events to the inherited onFrameEvent.
 */
#include "actors/ChaseTuFei.h"

ChaseTuFei* ChaseTuFei::create(const std::string& name) {
    return eng::createAutoreleased<ChaseTuFei>(name);
}

void ChaseTuFei::initChase() {
    setType(TUFEI);
    setYuanType(TUFEI);
    getAnimation()->play("run");
    setCurrentState(CHASE_RUN);
    getAnimation()->setFrameEventCallFunc(
        [this](eng::Bone* bone, const std::string& event, int origin, int current) {
            onFrameEvent(bone, event, origin, current);
        });
}
