#include "actors/EnemyFactory.h"

#include "actors/EnemyKinds.h"
#include "engine/anim/ArmatureDataManager.h"

namespace {
constexpr const char* kAnimationFile = "animation/zhangaiwu/zhangaiwu.ExportJson";
constexpr const char* kArmatureName = "zhangaiwu";
}

BaseEnemy* EnemyFactory::createEnemy(int type) {
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(kAnimationFile);
    const EnemyKind& kind = enemyKind(type);
    if (!kind.create) return nullptr;
    BaseEnemy* enemy = kind.create(kArmatureName);
    if (!enemy) return nullptr;
    enemy->setType(type);
    // The label was placed while the kind was still unknown; place it by the kind's own size.
    enemy->huifuSf();
    return enemy;
}
