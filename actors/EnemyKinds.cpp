/*
 * Holds the one table that describes the enemy kinds and answers lookups by number or by map name.
 * Each row pairs a kind's rules with the function that builds its class, so callers need no switch
 * over kinds. The lookups walk the rows in order and return references into the table, not copies.
 */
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

// Gives every class a builder with the same signature. The classes' own `create` functions return
// their own pointer types and so cannot be stored in the row directly.
template <class Kind>
BaseEnemy* make(const std::string& armatureName) {
    return Kind::create(armatureName);
}

using enum TouchEffect;
constexpr EnemyBounce kStomp{RunRules::kStompBounce, 0, "step", false};
constexpr EnemyBounce kStompAlsoGrown{RunRules::kStompBounce, 0, "step", true};
constexpr EnemyBounce kMushroom{RunRules::kMushroomBounce, RunRules::kMushroomBoost, "jump1", true};

// Built on first use, so it is ready whichever lookup comes first. The cuts are divisors, not
// units: spikes 66 wide with `cutLeftOf` 3 lose 22 units on the left.
std::deque<EnemyKind>& table() {
    // A deque: rows keep their place when a test adds one.
    static std::deque<EnemyKind> kinds{
        {.type = BaseEnemy::DICI, .mapName = "dici", .description = "spikes", .create = make<EnemyDici>,
         .size = {66, 48}, .cutLeftOf = 3, .touch = Kill, .counted = true},
        {.type = BaseEnemy::BRID, .mapName = "brid", .description = "bird", .create = make<EnemyBrid>,
         .size = {106, 75}, .cutLeftOf = 3, .cutBottomOf = 3, .touch = Kill, .counted = true,
         .motion = {EnemyMotion::Hover, 0}},
        {.type = BaseEnemy::FANQIE, .mapName = "fanqie", .description = "tomato", .create = make<EnemyFanQie>,
         .size = {86, 85}, .cutLeftOf = 5, .touch = Cover, .counted = true},
        {.type = BaseEnemy::SHIRENHUA, .mapName = "shirenhua", .description = "man-eating flower",
         .create = make<EnemyShiRenHua>, .size = {122, 129}, .bites = true, .fromAbove = true, .touch = Bounce,
         .bounce = kStompAlsoGrown, .counted = true},
        {.type = BaseEnemy::WA, .mapName = "wawa", .description = "frog", .create = make<EnemyWa>,
         .size = {34, 54}, .touch = Slow, .counted = true, .motion = {EnemyMotion::Hop, 133}},
        {.type = BaseEnemy::MOGU, .mapName = "mogu", .description = "mushroom", .create = make<EnemyMoGu>,
         .size = {80, 65}, .bodyCell = true, .fromAbove = true, .touch = Bounce, .bounce = kMushroom},
        {.type = BaseEnemy::SHITOU, .mapName = "shitou", .description = "stone", .create = make<EnemyShiTou>,
         .size = {77, 70}, .bodyCell = true, .fromAbove = true, .touch = Bounce, .bounce = kStomp, .counted = true,
         .breaksFromBelow = true},
    };
    return kinds;
}

}  // namespace

const EnemyKind& enemyKind(int type) {
    // Its `create` is null, which is how `EnemyFactory::createEnemy` recognises an unknown number.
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

// The row goes to the end and the first match wins, so a number already in use would keep finding
// the older row. `mapName` must not be null, as the name lookup compares against it.
void registerEnemyKind(const EnemyKind& kind) { table().push_back(kind); }
