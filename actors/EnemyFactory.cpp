#include "actors/EnemyFactory.h"

#include "actors/EnemyBrid.h"
#include "actors/EnemyDici.h"
#include "actors/EnemyFanQie.h"
#include "actors/EnemyMoGu.h"
#include "actors/EnemyShiRenHua.h"
#include "actors/EnemyShiTou.h"
#include "actors/EnemyWa.h"
#include "engine/anim/ArmatureDataManager.h"

namespace {
constexpr const char* kAnimationFile = "animation/zhangaiwu/zhangaiwu.ExportJson";
constexpr const char* kArmatureName = "zhangaiwu";
}

BaseEnemy* EnemyFactory::createEnemy(int type) {
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(kAnimationFile);
    BaseEnemy* enemy = nullptr;
    switch (type) {
        case BaseEnemy::DICI: enemy = EnemyDici::create(kArmatureName); break;
        case BaseEnemy::BRID: enemy = EnemyBrid::create(kArmatureName); break;
        case BaseEnemy::FANQIE: enemy = EnemyFanQie::create(kArmatureName); break;
        case BaseEnemy::SHIRENHUA: enemy = EnemyShiRenHua::create(kArmatureName); break;
        case BaseEnemy::WA: enemy = EnemyWa::create(kArmatureName); break;
        case BaseEnemy::MOGU: enemy = EnemyMoGu::create(kArmatureName); break;
        case BaseEnemy::SHITOU: enemy = EnemyShiTou::create(kArmatureName); break;
        default: return nullptr;
    }
    if (!enemy) return nullptr;
    enemy->setType(type);
    // The label was placed while the kind was still unknown; place it by the kind's own size.
    enemy->huifuSf();
    return enemy;
}
