#pragma once
#include <string>

#include "actors/BaseEnemy.h"

/// Everything that differs between enemy kinds apart from their looks and the run's effect of a
/// touch: one row per kind, asked by the factory, the map loader, the run, the level checker
/// and the autopilot. A new kind is a new row (and its class).
struct EnemyKind {
    BaseEnemy::EnemyType type;
    const char* mapName;        ///< the object name in a segment's "prop" group
    BaseEnemy* (*create)(const std::string& armatureName);  ///< builds the kind's class, autoreleased
    bool bodyCell;              ///< stands on the terrain as a wall cell of its size
    bool kills;                 ///< a touch ends the run unless the hero is protected
    bool hinders;               ///< a touch slows the hero or covers the screen
    bool stompedFromAbove;      ///< the hero's feet on its top decide a touch, and the hero bounces
    bool bitesAnywhere;         ///< a touch of its body anywhere counts, before any stomp
};

/// The row of `type`; a number that is no kind gets an empty row (no class, harmless).
const EnemyKind& enemyKind(int type);
/// The row of the kind a segment names `mapName`; names no kind has are stones.
const EnemyKind& enemyKindForMapName(const std::string& mapName);
