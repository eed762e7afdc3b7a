/*
 * Switches the stone between its living and destroyed looks and lays both of its collision strips
 * along the top edge, where they differ in height alone.
 */
#include "actors/EnemyShiTou.h"

namespace {
constexpr const char* kLiving = "shitou1";
constexpr const char* kDestroyed = "yan";
}

EnemyShiTou* EnemyShiTou::create(const std::string& armatureName) {
    return eng::createAutoreleased<EnemyShiTou>(armatureName);
}

void EnemyShiTou::initEmemy() {
    getAnimation()->play(kLiving);
    huifuSf();
    setCollider(false);
    setVisible(true);
}

void EnemyShiTou::dest() {
    // True marks the stone as destroyed; initEmemy and resume set it back to false.
    setCollider(true);
    getAnimation()->play(kDestroyed);
    font_action();
}

void EnemyShiTou::resume() {
    getAnimation()->play(kLiving);
    setCollider(false);
    setVisible(true);
}

eng::Rect EnemyShiTou::getRect(const eng::Vec2& segmentPosition) const {
    const eng::Size s = getSize();
    const eng::Vec2 c = getCurrentPoint(segmentPosition);
    // The width loses 32 against an inset of 30, so the strip ends 2 short of the right edge:
    // width 100 centred at 200 gives x 180 to 248.
    return eng::Rect(c.x - s.width / 2 + 30, c.y + s.height / 2, s.width - 32, 20);
}

eng::Rect EnemyShiTou::getRectTop(const eng::Vec2& segmentPosition) const {
    const eng::Size s = getSize();
    const eng::Vec2 c = getCurrentPoint(segmentPosition);
    return eng::Rect(c.x - s.width / 2 + 30, c.y + s.height / 2, s.width - 32, 30);
}
