#pragma once
#include "actors/BaseEnemy.h"

/// Builds enemies by kind number from the shared "zhangaiwu" armature.
class EnemyFactory final {
public:
    /// Registers the enemy animation file (every call), builds the kind's class and sets its type.
    /// nullptr for a number that is no kind (actors/EnemyKinds) or when the armature cannot be built. Autoreleased.
    static BaseEnemy* createEnemy(int type);
};
