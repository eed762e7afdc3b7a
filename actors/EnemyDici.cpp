/*
 * Shows the spikes and takes them out of play once touched, floating their score only for a grown
 * hero.
 */
#include "actors/EnemyDici.h"

namespace {
constexpr const char* kLiving = "dici";
}

EnemyDici* EnemyDici::create(const std::string& armatureName) {
    return eng::createAutoreleased<EnemyDici>(armatureName);
}

void EnemyDici::initEmemy() {
    getAnimation()->play(kLiving);
    huifuSf();
    setCollider(false);
    setVisible(true);
}

void EnemyDici::dest() {
    font_action();
}

void EnemyDici::resume() {
    getAnimation()->play(kLiving);
    setCollider(false);
    setVisible(true);
}

void EnemyDici::touched(bool heroGrown) {
    if (heroGrown) dest();
    // Set for both cases here, because `dest` leaves the flag alone.
    setCollider(true);
}
