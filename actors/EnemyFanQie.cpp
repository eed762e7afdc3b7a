/*
 * Switches the tomato between a living and a destroyed animation. dest takes it out of play but
 * leaves it visible so the second animation shows, and resume reverses this without moving it.
 */
#include "actors/EnemyFanQie.h"

namespace {
constexpr const char* kLiving = "fanqie";
constexpr const char* kDestroyed = "yan";
}

EnemyFanQie* EnemyFanQie::create(const std::string& armatureName) {
    return eng::createAutoreleased<EnemyFanQie>(armatureName);
}

void EnemyFanQie::initEmemy() {
    getAnimation()->play(kLiving);
    huifuSf();
    setCollider(false);
    setVisible(true);
}

void EnemyFanQie::dest() {
    font_action();
    setCollider(true);
    getAnimation()->play(kDestroyed);
}

void EnemyFanQie::resume() {
    getAnimation()->play(kLiving);
    setCollider(false);
    setVisible(true);
}
