/*
 * Runs an enemy that bobs on an endless action begun in initEmemy; dest and resume change only its
 * look and flags, so the bob carries on through both.
 */
#include "actors/EnemyWa.h"

#include "actors/EnemyKinds.h"
#include "engine/actions/Action.h"

namespace {
constexpr const char* kLiving = "wawa";
constexpr const char* kDestroyed = "yan";
constexpr float kHopPauseSeconds = 0.3f;
constexpr float kHopMoveSeconds = 0.5f;
}

EnemyWa* EnemyWa::create(const std::string& armatureName) {
    return eng::createAutoreleased<EnemyWa>(armatureName);
}

void EnemyWa::initEmemy() {
    getAnimation()->play(kLiving);
    huifuSf();
    setCollider(false);
    setVisible(true);
    const float height = enemyKind(WA).motion.amount;
    // The two moves cancel out, so each 1.6 s cycle (0.3 + 0.5 + 0.3 + 0.5) ends at its starting
    // height.
    runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::DelayTime::create(kHopPauseSeconds),
        eng::MoveBy::create(kHopMoveSeconds, eng::Vec2(0, height)),
        eng::DelayTime::create(kHopPauseSeconds),
        eng::MoveBy::create(kHopMoveSeconds, eng::Vec2(0, -height)),
    })));
}

void EnemyWa::dest() {
    setCollider(true);
    getAnimation()->play(kDestroyed);
    font_action();
}

void EnemyWa::resume() {
    getAnimation()->play(kLiving);
    setCollider(false);
    setVisible(true);
}
