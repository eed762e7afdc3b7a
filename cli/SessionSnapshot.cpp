/*
 * Copies the game's figures once per frame and formats the last copy as one line on request. start
 * ties capture to a scheduler timer on a node of its own, outside any scene. describe reads only
 * the copies, so it needs no live scene.
 */
#include "cli/SessionSnapshot.h"

#include <cstdio>

#include "actors/BaseHero.h"
#include "app/GameGlobal.h"
#include "engine/scene/Director.h"
#include "profile/User.h"
#include "run/GameScene.h"
#include "ui/run/InfiniteLayer.h"

namespace {
constexpr const char* kTimerKey = "sessionSnapshot";
}  // namespace

// The timer's lambda holds this object's address, so the timer must go before the object does.
SessionSnapshot::~SessionSnapshot() {
    if (!timerTarget_) return;
    eng::Director::getInstance().getScheduler().unscheduleAllForTarget(timerTarget_);
    timerTarget_->release();
}

void SessionSnapshot::start() {
    // A repeated start keeps the node it already has, so only one reference is ever held.
    if (!timerTarget_) {
        timerTarget_ = eng::Node::create();
        timerTarget_->retain();
    }
    eng::Director::getInstance().getScheduler().schedule([this](float) { capture(); }, timerTarget_, 0, false,
                                                         kTimerKey, false);
}

void SessionSnapshot::capture() {
    // One more than the director's total: 99 is stored as 100.
    frame_ = eng::Director::getInstance().getTotalFrames() + 1;
    GameGlobal* global = GameGlobal::getInstance();
    coinBalance_ = global->user->getCoin();
    bestScore_ = global->user->getLsSroce();
    // The HUD lives only inside a run scene, as the run layer's child.
    InfiniteLayer* hud = InfiniteLayer::MyThis;
    inRun_ = hud && hud->isRunning() && hud->getParent();
    // Outside a run the run figures keep their old values; inRun_ makes describe leave them out.
    if (!inRun_) return;
    const GameScene* run = static_cast<const GameScene*>(hud->getParent());
    score_ = hud->getSroce();
    distance_ = global->user->getCurrentLuli();
    runCoins_ = run->getCoinCount();
    if (const BaseHero* hero = run->getHero()) {
        heroX_ = hero->getPositionX();
        heroY_ = hero->getPositionY();
    }
}

std::string SessionSnapshot::describe() const {
    char line[256];
    if (inRun_) {
        std::snprintf(line, sizeof line,
                      "session end: frame %llu run score %d distance %d coins %d hero (%.3f, %.3f) balance %d best %d",
                      static_cast<unsigned long long>(frame_), score_, distance_, runCoins_, heroX_, heroY_,
                      coinBalance_, bestScore_);
    } else {
        std::snprintf(line, sizeof line, "session end: frame %llu no run balance %d best %d",
                      static_cast<unsigned long long>(frame_), coinBalance_, bestScore_);
    }
    return line;
}
