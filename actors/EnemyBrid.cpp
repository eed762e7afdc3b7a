/*
 * Takes the bird through waiting, hovering and launched, tracked by two flags. The first call of
 * fly sets isFly and arms a one-shot timer, and later calls keep the bird hovering. When the timer
 * fires, update_animation sets the second flag, which turns fly into a no-op, and starts the
 * flight. Both initEmemy and resume clear the flags.
 */
#include "actors/EnemyBrid.h"

#include "app/GameGlobal.h"
#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "rules/RunRules.h"

namespace {
constexpr const char* kLiving = "brid1";
constexpr const char* kFlying = "brid2";
constexpr const char* kDestroyed = "brid3";
constexpr int kFlightTag = 0x42524944;
constexpr const char* kLaunchKey = "update_animation";
}

EnemyBrid* EnemyBrid::create(const std::string& armatureName) {
    return eng::createAutoreleased<EnemyBrid>(armatureName);
}

void EnemyBrid::initEmemy() {
    getAnimation()->play(kLiving);
    huifuSf();
    setCollider(false);
    setVisible(true);
    setBridFly(false);
    setIsFly(false);
}

void EnemyBrid::dest() {
    font_action();
    setCollider(true);
    getAnimation()->play(kDestroyed);
}

void EnemyBrid::resume() {
    // Comes first, since a running flight would carry the bird away from its start point and a
    // pending timer would launch it too early.
    stopFlight();
    getAnimation()->play(kLiving);
    setCollider(false);
    setVisible(true);
    setBridFly(false);
    setIsFly(false);
    setPosition(getStatrPoint());
}

void EnemyBrid::fly(float dt) {
    if (getBridFly()) return;
    if (!getIsFly()) {
        setIsFly(true);
        scheduleOnce([this](float elapsed) { update_animation(elapsed); }, RunRules::kBirdHoverSeconds, kLaunchKey);
    }
    setPositionX(getPositionX() + GameGlobal::getInstance()->getSpeed() * dt);
}

void EnemyBrid::update_animation(float /*dt*/) {
    setBridFly(true);
    // A bird destroyed while hovering still stops hovering, but keeps its destroyed animation and
    // does not fly off.
    if (getCollider()) return;
    getAnimation()->play(kFlying);
    const float width = eng::Director::getInstance().getWinSize().width;
    eng::Action* flight = eng::MoveBy::create(RunRules::kBirdFlightSeconds, eng::Vec2(-RunRules::kBirdFlightScreens * width, 0));
    // The tag lets stopFlight end this move without stopping other actions on the bird.
    flight->setTag(kFlightTag);
    runAction(flight);
}

void EnemyBrid::stopFlight() {
    stopActionByTag(kFlightTag);
    unschedule(kLaunchKey);
}
