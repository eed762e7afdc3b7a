/*
 * Switches the mushroom between its living, destroyed and smoke animations and gives the strip
 * above it where the hero's feet count.
 */
#include "actors/EnemyMoGu.h"

namespace {
constexpr const char* kLiving = "mogu1";
constexpr const char* kDestroyed = "mogu2";
constexpr const char* kSmoke = "yan";
}

EnemyMoGu* EnemyMoGu::create(const std::string& armatureName) {
    return eng::createAutoreleased<EnemyMoGu>(armatureName);
}

void EnemyMoGu::initEmemy() {
    getAnimation()->play(kLiving);
    setCollider(false);
    setVisible(true);
}

void EnemyMoGu::dest() {
    setCollider(true);
    getAnimation()->play(kDestroyed);
}

void EnemyMoGu::resume() {
    getAnimation()->play(kLiving);
    setCollider(false);
    setVisible(true);
}

void EnemyMoGu::shotDown() {
    getAnimation()->play(kSmoke);
}

// The strip starts 10 units above the top and leaves out 10 on the left. Centred on (100, 100)
// with size 80 × 65, it starts at (70, 142.5) and measures 70 × 30.
eng::Rect EnemyMoGu::getRectTop(const eng::Vec2& segmentPosition) const {
    const eng::Size s = getSize();
    const eng::Vec2 c = getCurrentPoint(segmentPosition);
    return eng::Rect(c.x - s.width / 2 + 10, c.y + s.height / 2 + 10, s.width - 10, 30);
}
