/*
 * Switches the flower between its living and destroyed looks, keeping the collider flag in step
 * (true once destroyed), and derives its body and landing boxes from its current point and size.
 */
#include "actors/EnemyShiRenHua.h"

namespace {
constexpr const char* kLiving = "shirenhua1";
constexpr const char* kDestroyed = "yan";
}

EnemyShiRenHua* EnemyShiRenHua::create(const std::string& armatureName) {
    return eng::createAutoreleased<EnemyShiRenHua>(armatureName);
}

void EnemyShiRenHua::initEmemy() {
    getAnimation()->play(kLiving);
    huifuSf();
    setCollider(false);
    setVisible(true);
}

void EnemyShiRenHua::dest() {
    font_action();
    setCollider(true);
    getAnimation()->play(kDestroyed);
}

void EnemyShiRenHua::resume() {
    getAnimation()->play(kLiving);
    setCollider(false);
    setVisible(true);
}

eng::Rect EnemyShiRenHua::getRect(const eng::Vec2& segmentPosition) const {
    const eng::Size s = getSize();
    const eng::Vec2 c = getCurrentPoint(segmentPosition);
    // Offset and shrinkage match, so the right and top edges stay put: a 100 by 100 flower at
    // (200, 100) gives x 160 to 250 and y 70 to 150.
    return eng::Rect(c.x - s.width / 2 + 10, c.y - s.height / 2 + 20, s.width - 10, s.height - 20);
}

eng::Rect EnemyShiRenHua::getRectTop(const eng::Vec2& segmentPosition) const {
    const eng::Size s = getSize();
    const eng::Vec2 c = getCurrentPoint(segmentPosition);
    // Starts 10 below the top edge, so it overlaps the body box; the same flower gives x 150 to
    // 240 and y 140 to 190.
    return eng::Rect(c.x - s.width / 2, c.y + s.height / 2 - 10, s.width - 10, 50);
}
