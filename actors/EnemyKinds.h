#pragma once
#include <deque>
#include <string>

#include "actors/BaseEnemy.h"
#include "engine/base/Geometry.h"

/// What a touch does to a hero that neither dashes nor is protected.
enum class TouchEffect {
    Harmless,  ///< nothing
    Kill,      ///< the run ends
    Slow,      ///< the hero is slowed for a moment
    Cover,     ///< the screen is splashed over
    Bounce,    ///< the hero bounces up (the row's bounce)
};

/// A bounce off an enemy: the vertical speed it gives, the world speed it adds until the next
/// landing (units per second), its sound, and whether a grown hero bounces too.
struct EnemyBounce {
    float speed = 0;
    float boost = 0;
    const char* sound = nullptr;
    bool whenGrown = false;
};

/// How an enemy moves in a run.
struct EnemyMotion {
    enum Kind {
        Static,  ///< stays where the segment put it
        Hop,     ///< hops straight up and down for ever, `amount` units high
        Hover,   ///< near the screen's right edge hovers with the screen, then flies off left
        Crawl,   ///< once on the screen crawls left, `amount` units per second
    };
    Kind kind = Static;
    float amount = 0;
};

/// Everything that differs between enemy kinds apart from their looks: one row per kind, asked
/// by the factory, the map loader, the enemy, the run's contact and motion passes, the level
/// checker and the autopilot. A new kind is a new row (and its class).
struct EnemyKind {
    BaseEnemy::EnemyType type;
    const char* mapName;        ///< the object name in a segment's "prop" group
    const char* description;    ///< what the level checker's report calls it
    BaseEnemy* (*create)(const std::string& armatureName);  ///< builds the kind's class, autoreleased
    eng::Size size;             ///< nominal size, before the drawing scale
    float cutLeftOf = 0;        ///< the body rectangle leaves out its width divided by this on the left (0: none)
    float cutBottomOf = 0;      ///< and its height divided by this at the bottom
    bool bodyCell = false;      ///< stands on the terrain as a wall cell of its size
    bool bites = false;         ///< a touch of its body anywhere kills, before any stomp
    bool fromAbove = false;     ///< the hero's feet on its top make the touch, not the body
    TouchEffect touch = TouchEffect::Harmless;  ///< what the touch does
    EnemyBounce bounce{};       ///< for a touch that bounces
    bool counted = false;       ///< a touch counts as a defeated enemy
    bool breaksFromBelow = false;  ///< a head-butt from below breaks it and pushes the hero down
    EnemyMotion motion{};

    /// A touch that harms a hero without protection (a bite always does).
    bool harms() const {
        return touch == TouchEffect::Kill || touch == TouchEffect::Slow || touch == TouchEffect::Cover;
    }
};

/// The row of `type`; a number that is no kind gets an empty row (no class, harmless).
const EnemyKind& enemyKind(int type);
/// The row of the kind a segment names `mapName`; names no kind has are stones.
const EnemyKind& enemyKindForMapName(const std::string& mapName);

/// Every kind's row, for what walks them all (the rules the level tools read, the tests).
const std::deque<EnemyKind>& enemyKinds();

/// Adds a kind for as long as the process runs, for a test's kind that the game does not ship.
/// Its number must be new.
void registerEnemyKind(const EnemyKind& kind);
