#include "actors/EnemyKinds.h"

#include "actors/EnemyBrid.h"
#include "actors/EnemyDici.h"
#include "actors/EnemyFanQie.h"
#include "actors/EnemyMoGu.h"
#include "actors/EnemyShiRenHua.h"
#include "actors/EnemyShiTou.h"
#include "actors/EnemyWa.h"
#include "rules/RunRules.h"

namespace {

template <class Kind>
BaseEnemy* make(const std::string& armatureName) {
    return Kind::create(armatureName);
}

constexpr EnemyBounce kStomp{RunRules::kStompBounce, 0, "step", false};

EnemyKind spikes() {
    EnemyKind k{BaseEnemy::DICI, "dici", "spikes", make<EnemyDici>, {66, 48}};
    k.cutLeftOf = 3;
    k.touch = TouchEffect::Kill;
    k.counted = true;
    return k;
}

EnemyKind bird() {
    EnemyKind k{BaseEnemy::BRID, "brid", "bird", make<EnemyBrid>, {106, 75}};
    k.cutLeftOf = 3;
    k.cutBottomOf = 3;
    k.touch = TouchEffect::Kill;
    k.counted = true;
    k.motion = {EnemyMotion::Hover, 0};
    return k;
}

EnemyKind tomato() {
    EnemyKind k{BaseEnemy::FANQIE, "fanqie", "tomato", make<EnemyFanQie>, {86, 85}};
    k.cutLeftOf = 5;
    k.touch = TouchEffect::Cover;
    k.counted = true;
    return k;
}

EnemyKind flower() {
    EnemyKind k{BaseEnemy::SHIRENHUA, "shirenhua", "man-eating flower", make<EnemyShiRenHua>, {122, 129}};
    k.bites = true;
    k.fromAbove = true;
    k.touch = TouchEffect::Bounce;
    k.bounce = kStomp;
    k.bounce.whenGrown = true;
    k.counted = true;
    return k;
}

EnemyKind frog() {
    EnemyKind k{BaseEnemy::WA, "wawa", "frog", make<EnemyWa>, {34, 54}};
    k.touch = TouchEffect::Slow;
    k.counted = true;
    k.motion = {EnemyMotion::Hop, 133};
    return k;
}

EnemyKind mushroom() {
    EnemyKind k{BaseEnemy::MOGU, "mogu", "mushroom", make<EnemyMoGu>, {80, 65}};
    k.bodyCell = true;
    k.fromAbove = true;
    k.touch = TouchEffect::Bounce;
    k.bounce = {RunRules::kMushroomBounce, RunRules::kMushroomBoost, "jump1", true};
    return k;
}

EnemyKind stone() {
    EnemyKind k{BaseEnemy::SHITOU, "shitou", "stone", make<EnemyShiTou>, {77, 70}};
    k.bodyCell = true;
    k.fromAbove = true;
    k.touch = TouchEffect::Bounce;
    k.bounce = kStomp;
    k.counted = true;
    k.breaksFromBelow = true;
    return k;
}

std::deque<EnemyKind>& table() {
    // A deque: rows keep their place when a test adds one.
    static std::deque<EnemyKind> kinds{spikes(), bird(), tomato(), flower(), frog(), mushroom(), stone()};
    return kinds;
}

}  // namespace

const EnemyKind& enemyKind(int type) {
    static const EnemyKind kNoKind{};
    for (const EnemyKind& kind : table())
        if (kind.type == type) return kind;
    return kNoKind;
}

const EnemyKind& enemyKindForMapName(const std::string& mapName) {
    for (const EnemyKind& kind : table())
        if (mapName == kind.mapName) return kind;
    return enemyKind(BaseEnemy::SHITOU);
}

const std::deque<EnemyKind>& enemyKinds() { return table(); }

void registerEnemyKind(const EnemyKind& kind) { table().push_back(kind); }
