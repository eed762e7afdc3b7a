// Timed effects on the hero and the world: dash, shield, growth, magnet, slow-down, floating
// bridge, tomato splash, bounces, the pet's fighter and coin skills, and the water bucket.
#include "actors/BaseChase.h"
#include "actors/BaseEnemy.h"
#include "actors/BaseHero.h"
#include "actors/BasePet.h"
#include "actors/BaseProp.h"
#include "actors/EnemyKinds.h"
#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/actions/Action.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "rules/HeroStates.h"
#include "rules/RunRules.h"
#include "run/GameScene.h"
#include "ui/menu/BigGilfLayer.h"

namespace {
// Dash lengths are picked in heroAddSpeed from the flags of the pending start or death dash; with
// no flag set, kDashNormal applies.
constexpr float kDashShort = 3;      // seconds: start dash item 10, death dash item 11
constexpr float kDashLong = 8;       // seconds: start dash item 3, death dash item 4
constexpr float kDashNormal = 5;     // seconds: every other dash
// A flat credit per dash, whatever its length: a 3-second and an 8-second dash together add 400.
constexpr int kSprintPerDash = 200;
constexpr float kGrowthTime = 5;     // seconds
constexpr float kMagnetTime = 5;     // seconds
constexpr float kSlowTime = 1;       // seconds
constexpr float kBridgeTime = 5;     // seconds
constexpr float kBridgeRecheck = 1;  // seconds: the bridge stays while the hero is over a plank
constexpr float kSplashScale = 0.5f;
constexpr float kSplashFadeInterval = 0.1f;  // seconds
constexpr uint8_t kSplashFadeStep = 2;
// The splash is hidden at this opacity or below rather than at 0. From 255 in steps of 2 it passes
// 11 and stops at 9 after 123 steps, about 12.3 seconds, so the unsigned subtraction never wraps
// below zero.
constexpr uint8_t kSplashGone = 10;
constexpr float kFighterFlight = 0.3f;    // seconds
constexpr float kBucketInterval = RunRules::kStepSeconds;
constexpr int kFighterPet = 7;
}  // namespace

// Clears the way when a dash or growth ends, so the hero does not drop out of it straight into an
// enemy. Only the segment the hero is on is searched, and there is no left limit, so enemies
// already behind him go too. With a width of 960, one at x 1900 is destroyed and one at 1920
// stays.
void GameScene::destroyEnemiesAhead(bool clearBodies) {
    if (!hero || !hero->currentMap) return;
    const float limit = 2 * eng::Director::getInstance().getVisibleSize().width;
    for (BaseEnemy* enemy : hero->currentMap->getEnemies()) {
        if (enemy->convertToWorldSpace(enemy->getAnchorPointInPoints()).x >= limit) continue;
        enemy->setCollider(true);
        enemy->dest();
        // An enemy may have no cell, hence the check. The cleared type lasts until
        // resume_Notifction puts the original types back.
        if (clearBodies && enemy->getcell()) enemy->getcell()->setType(Cell::CELL_CLEARED);
    }
}

// Dash -------------------------------------------------------------------------------------------

void GameScene::heroAddSpeed() {
    // A slow-down ends even when the dash itself is refused below, because this runs before the
    // check for a running dash.
    colse_SubSpeed(0);
    if (!hero || hero->getAddSpeed()) return;  // a dash is never extended
    hero->bocai();
    if (chaser) chaser->subSpeed();
    sprintCount += kSprintPerDash;
    float duration = kDashNormal;
    // Short is tested before long, and only the flags of the chosen length are cleared, so each
    // pending flag shapes one dash.
    if (startDashShort || deathDashShort) {
        duration = kDashShort;
        startDashShort = deathDashShort = false;
    } else if (startDashLong || deathDashLong) {
        duration = kDashLong;
        startDashLong = deathDashLong = false;
    }
    scheduleOnce([this](float dt) { close_heroAddSpeed(dt); }, duration, "close_heroAddSpeed");
}

// Ends the dash in one of two ways: a death dash goes on to the hero's death, any other dash gets
// a floating bridge and a path cleared of enemies.
void GameScene::close_heroAddSpeed(float) {
    if (hero) hero->close_bocai();
    // Every dash slowed the chaser; a death dash ending in the fall must give its speed back too.
    if (chaser) chaser->resumeSpeed();
    if (deathDashActive) {
        // Must be cleared before stopHero, which returns early while the flag is set; the run
        // would otherwise never reach its game over. The item is not bought back in, since
        // deathDashUsed is already above 0.
        deathDashActive = false;
        stopHero();
        return;
    }
    start_fuqiao();
    destroyEnemiesAhead(true);
}

// Shield, growth, magnet, slow-down -------------------------------------------------------------------

void GameScene::heroDun() {
    // No timer is started here, unlike the other effects: the shield lasts until close_heroDun is
    // called. A second shield while one is up changes nothing.
    if (hero && !hero->getHuDun()) hero->hudun();
}

void GameScene::close_heroDun() {
    if (hero) hero->close_hudun();
}

// Growth cancels a slow-down as a dash does, and is not extended while it is already running.
void GameScene::heroBianda() {
    colse_SubSpeed(0);
    if (!hero || hero->getBianDa()) return;
    hero->jisu();
    scheduleOnce([this](float dt) { close_heroBianda(dt); }, kGrowthTime, "close_heroBianda");
}

void GameScene::close_heroBianda(float) {
    if (hero) hero->close_jisu();
    // Passes false, so the enemies are destroyed but their cells keep their type, unlike at the
    // end of a dash.
    destroyEnemiesAhead(false);
}

void GameScene::heroCitie() {
    if (!hero || hero->getCiTie()) return;
    hero->citie();
    scheduleOnce([this](float dt) { close_heroCitie(dt); }, kMagnetTime, "close_heroCitie");
}

void GameScene::close_heroCitie(float) {
    if (hero) hero->close_citie();
}

void GameScene::heroSubSpeed() {
    if (!hero) return;
    hero->setSubSpeed(true);
    scheduleOnce([this](float dt) { colse_SubSpeed(dt); }, kSlowTime, "colse_SubSpeed");
}

void GameScene::colse_SubSpeed(float) {
    // This also runs directly from heroAddSpeed and heroBianda, so the pending one-shot is
    // dropped; left in place, it could cut short a later slow-down.
    unschedule("colse_SubSpeed");
    if (hero) hero->setSubSpeed(false);
}

// Floating bridge ---------------------------------------------------------------------------------------

void GameScene::siShen() { start_fuqiao(); }

void GameScene::start_fuqiao() {
    GameGlobal::getInstance()->music->playYxMusic("pit");
    // The bridge is raised in every segment of the level, because the hero can cross into another
    // one before it ends.
    for (MyTiledMap* segment : bridgeSegments) segment->setFQiao(true);
    scheduleOnce([this](float dt) { close_fuqiao(dt); }, kBridgeTime, "close_fuqiao");
}

void GameScene::close_fuqiao(float) {
    // Lower every bridge first, then raise again only the one in the hero's segment if he stands
    // over a plank. The check repeats each second until he is off it, so the bridge is not pulled
    // from under him.
    for (MyTiledMap* segment : bridgeSegments) segment->setFQiao(false);
    if (!hero || !hero->currentMap) return;
    MyTiledMap* segment = hero->currentMap;
    for (Cell* cell : segment->getCells()) {
        if (cell->getType() != Cell::CELL_BRIDGE) continue;
        const eng::Vec2 p = cell->getCurrentPoint(segment->getPosition());
        // Both bounds are strict and use the hero's centre, not his width: a plank from 100 to 160
        // holds him at 159 but not at 160.
        if (p.x < hero->getPositionX() && hero->getPositionX() < p.x + cell->getSize().width) {
            segment->setFQiao(true);
            scheduleOnce([this](float dt) { close_fuqiao(dt); }, kBridgeRecheck, "close_fuqiao");
            return;
        }
    }
}

// Tomato splash -----------------------------------------------------------------------------------------

void GameScene::showFanQie() {
    if (!splash) return;
    splash->setScale(kSplashScale);
    splash->setOpacity(255);
    splash->setVisible(true);
    GameGlobal* global = GameGlobal::getInstance();
    // The count lives in GameGlobal, not in this scene, so the gift bag pauses the game on the
    // first splash and not again while the count stays above 0.
    if (global->giftBagShowCount == 0) {
        global->giftBagShowCount = 1;
        eng::NotificationCenter::getInstance().postNotification(EventName::kPauseGame);
        if (giftBag) giftBag->open();  // shown and taking touches, or the paused run could never resume
    }
    schedule([this](float dt) { closeFanQie(dt); }, kSplashFadeInterval, "closeFanQie");
}

bool GameScene::isCovered() const { return splash && splash->isVisible(); }

void GameScene::closeFanQie(float) {
    splash->setOpacity(static_cast<uint8_t>(splash->getOpacity() - kSplashFadeStep));
    if (splash->getOpacity() <= kSplashGone) {
        unschedule("closeFanQie");
        splash->setVisible(false);
    }
}

// Bounces -------------------------------------------------------------------------------------------------

void GameScene::heroBounce(const EnemyBounce& bounce) {
    GameGlobal* global = GameGlobal::getInstance();
    global->music->playYxMusic(bounce.sound);
    HeroStates::Body body{hero->getPositionY(), global->getHeroFallSpeed(), global->getHeroJumpCount()};
    // The rules work on a copy of the hero's state. Only the speed and jump count are written
    // back; his height is left alone here. The caller must have a hero.
    HeroStates::bounce(body, bounce.speed);
    global->setHeroFallSpeed(body.vy);
    global->setHeroJumpCount(body.jumps);
    global->setmoguSpeed(bounce.boost);
}

// Pet skills ---------------------------------------------------------------------------------------------

void GameScene::jinlaoban() {
    if (pet) {
        // The pet stops following and drops its running actions, so neither keeps moving it while
        // the coin skill is armed.
        pet->setGenSui(false);
        pet->stopAllActions();
    }
    petSkillArmed = true;
}

void GameScene::zhandouji() { petSkillArmed = true; }

void GameScene::zhandoujiJineng(MyTiledMap* segment) {
    if (!pet || pet->getType() != kFighterPet || !hero) return;
    // Disarmed before the search, so a call that finds no target still uses up the skill.
    petSkillArmed = false;
    const float w = eng::Director::getInstance().getVisibleSize().width;
    BaseEnemy* target = nullptr;
    eng::Vec2 point;
    for (BaseEnemy* enemy : segment->getEnemies()) {
        point = enemy->getCurrentPoint(segment->getPosition());
        // Takes the first enemy in list order, not the nearest, within half a screen ahead. With
        // the hero at 200 and a width of 960, x must lie between 200 and 680. On the break, point
        // still holds the target's position.
        if (hero->getPositionX() < point.x && point.x < hero->getPositionX() + w / 2) {
            target = enemy;
            break;
        }
    }
    if (!target) return;
    auto* sparkle = static_cast<eng::ParticleSystem*>(getChildByTag(kSparkleTag));
    if (!sparkle) return;
    sparkle->setVisible(true);
    sparkle->setPosition(pet->getPosition());
    sparkle->resetSystem();
    eng::RefPtr<BaseEnemy> hit(target);  // the enemy may be recycled before the sparkle arrives
    // The flight aims at where the enemy was at launch and does not follow it; the hit lands on
    // arrival wherever the enemy is by then.
    sparkle->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kFighterFlight, point), eng::CallFuncN::create([hit](eng::Node* node) {
             if (hit->getcell()) hit->getcell()->setType(Cell::CELL_CLEARED);
             hit->shotDown();
             node->setVisible(false);
         })}));
}

// Water bucket ----------------------------------------------------------------------------------------------

void GameScene::notification_Readyshuitong() {
    if (!hero || !bucketProp) return;
    hero->setDJC(true);
    hero->diuDJ(bucketProp);
}

void GameScene::notification_Sendshuitong() {
    if (!hero || !bucketProp) return;
    // The bucket starts from the hero's position at this moment; zhuizhuzhe then runs on a
    // repeating timer, not a one-shot.
    bucketProp->setPosition(hero->getPosition());
    bucketProp->setVisible(true);
    schedule([this](float dt) { zhuizhuzhe(dt); }, kBucketInterval, "zhuizhuzhe");
}
