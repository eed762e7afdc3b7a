// Death, death dash, the body's fall, revival, settlement and the run's save.
#include "actors/BaseHero.h"
#include "actors/BasePet.h"
#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "profile/ProfileStore.h"
#include "profile/User.h"
#include "rules/RunRules.h"
#include "run/GameScene.h"
#include "ui/run/GameOver.h"
#include "ui/run/InfiniteLayer.h"
#include "ui/run/JieSuan.h"

namespace {
// These ids go with the durations in heroAddSpeed: 4 gives the 8-second dash, 11 the 3-second one.
constexpr int kDeathDashLongId = 4;
constexpr int kDeathDashShortId = 11;
constexpr float kFallInterval = RunRules::kStepSeconds;
}  // namespace

// Handles a death in stages: the first one in a run may be put off by a death dash from the shop,
// and when that dash ends close_heroAddSpeed calls back here to finish it.
void GameScene::stopHero() {
    GameGlobal* global = GameGlobal::getInstance();
    global->isCounting = false;
    if (!hero || hero->getIsResume()) return;

    if (deathDashUsed == 0) {
        const int used = takeShopItem(kDeathDashLongId, kDeathDashShortId);
        if (used != 0) {
            global->setPause(false);
            if (used == kDeathDashLongId) deathDashLong = true;
            else deathDashShort = true;
            // The length flag has to be set before this call, because heroAddSpeed reads it to
            // choose the duration.
            heroAddSpeed();
            // The item has just been used, so the profile is saved now and not left to the end of
            // the run.
            notificaiton_saveUseData_gameScene();
            deathDashActive = true;
            ++deathDashUsed;
            return;
        }
    }
    // Further deaths during the death dash are ignored; the one at its end gets through because
    // the flag is cleared first.
    if (deathDashActive) return;

    eng::NotificationCenter::getInstance().postNotification(EventName::kCloseInfiniteTouch);
    eng::NotificationCenter::getInstance().postNotification(EventName::kHeroDied);
    if (gameOver) gameOver->setVisible(true);
    schedule([this](float dt) { updateStop(dt); }, kFallInterval, "updateStop");
    shakeOnDeath();
    hero->stop();
}

void GameScene::updateStop(float) {
    if (!hero || !hero->getSiWang()) {
        unschedule("updateStop");
        return;
    }
    // With no death segment there is no ground to test, but the timer keeps running.
    if (!deathSegment) return;
    const eng::Size s = hero->getSize(kHeroSize, kHeroSize);
    for (Cell* cell : deathSegment->getCells()) {
        if (cell->getType() != Cell::CELL_GROUND) continue;
        const eng::Vec2 p = cell->getCurrentPoint(deathSegment->getPosition());
        const eng::Size c = cell->getSize();
        // The test is lopsided: ground counts from the hero's left edge to his centre. With the
        // hero at 300 and 60 wide, a cell from 250 to 290 counts, one starting at 310 does not.
        if (p.x + c.width > hero->getPositionX() - s.width / 2 && p.x < hero->getPositionX()) {
            // Ground wholly below the body ends the pass, so this call has the last word over any
            // JIANGLUO set by earlier cells.
            if (hero->getPositionY() - s.height / 2 > p.y + c.height) {
                hero->stopXiangJiang();
                return;
            }
        } else {
            hero->setCurrentState(BaseHero::JIANGLUO);
        }
    }
}

void GameScene::resume_Notifction() {
    for (MyTiledMap* segment : segments) {
        // Undoes type changes made during the run, such as cells cleared by a dash or the fighter,
        // so the revived hero meets the original layout.
        for (Cell* cell : segment->getCells()) cell->setType(cell->getYuanType());
    }
    if (gameOver) gameOver->setVisible(false);
    if (hero) hero->resume();
    GameGlobal::getInstance()->isCounting = true;
}

void GameScene::jiesuan_Notification() {
    User* user = GameGlobal::getInstance()->user;
    // Without a HUD the jump and bucket tasks keep their old values, while the score is set to 0.
    if (hud) {
        user->setJumpTask(static_cast<float>(hud->getJumpCount()));
        user->setShuiTongTask(static_cast<float>(hud->getStCount()));
    }
    user->setJinBiTask(static_cast<float>(coinCount));
    user->setPropsTask(static_cast<float>(propCount));
    user->setKill_monsterTask(static_cast<float>(killCount));
    user->setXiangjiaoTask(static_cast<float>(bananaCount));
    user->setBocaiTask(static_cast<float>(spinachCount));
    user->setSprintTask(static_cast<float>(sprintCount));
    user->setCurrentSroce(hud ? hud->getSroce() : 0);

    eng::Scene* results = eng::Scene::create();
    // The results layer receives only the hero and pet types, so the counts must already be stored
    // in the user, which does not belong to this scene.
    if (JieSuan* layer = JieSuan::create(hero ? hero->getType() : 0, pet ? pet->getType() : 0)) {
        results->addChild(layer);
    }
    eng::Director::getInstance().replaceScene(results);
}

void GameScene::notificaiton_saveUseData_gameScene() { GameGlobal::getInstance()->saveProfile(ProfileStore::SaveKind::Full); }
