/*
 * Keeps the enemy kinds in one constant table and searches it by number or by map name. Both
 * lookups return references to static rows, so callers may hold on to them. They differ when
 * nothing matches: a number gets an empty row, a name gets the stone's.
 */
#include "actors/EnemyKinds.h"

#include <array>

#include "actors/EnemyBrid.h"
#include "actors/EnemyDici.h"
#include "actors/EnemyFanQie.h"
#include "actors/EnemyMoGu.h"
#include "actors/EnemyShiRenHua.h"
#include "actors/EnemyShiTou.h"
#include "actors/EnemyWa.h"

namespace {

// Gives every class's create the same signature, returning the base pointer, so that it fits the
// table's function pointer.
template <class Kind>
BaseEnemy* make(const std::string& armatureName) {
    return Kind::create(armatureName);
}

// type, map name, class, body cell, kills, hinders, stomped from above, bites anywhere
const std::array<EnemyKind, 7> kKinds{{
    {BaseEnemy::DICI, "dici", make<EnemyDici>, false, true, false, false, false},
    {BaseEnemy::BRID, "brid", make<EnemyBrid>, false, true, false, false, false},
    {BaseEnemy::FANQIE, "fanqie", make<EnemyFanQie>, false, false, true, false, false},
    {BaseEnemy::SHIRENHUA, "shirenhua", make<EnemyShiRenHua>, false, true, false, true, true},
    {BaseEnemy::WA, "wawa", make<EnemyWa>, false, false, true, false, false},
    {BaseEnemy::MOGU, "mogu", make<EnemyMoGu>, true, false, false, true, false},
    {BaseEnemy::SHITOU, "shitou", make<EnemyShiTou>, true, false, false, true, false},
}};

}  // namespace

const EnemyKind& enemyKind(int type) {
    // Value-initialised, so create and mapName are null and every flag is false; EnemyFactory
    // tests create to reject such a number.
    static const EnemyKind kNoKind{};
    for (const EnemyKind& kind : kKinds)
        if (kind.type == type) return kind;
    return kNoKind;
}

const EnemyKind& enemyKindForMapName(const std::string& mapName) {
    for (const EnemyKind& kind : kKinds)
        if (mapName == kind.mapName) return kind;
    return enemyKind(BaseEnemy::SHITOU);
}
