// The hero against the props and enemies of one segment, the birds' launch and the pet's coin skills.
#include "actors/BaseEnemy.h"
#include "actors/BaseHero.h"
#include "actors/BasePet.h"
#include "actors/BaseProp.h"
#include "actors/EnemyBrid.h"
#include "actors/EnemyKinds.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "rules/RunRules.h"
#include "run/GameScene.h"

namespace {
constexpr float kDashPull = 0.016666668f;    // attraction factor while dashing (1/60)
constexpr float kMagnetPull = 0.033333335f;  // attraction factor with the magnet (1/30)
constexpr float kAttractMargin = 100;        // props closer than this to the right edge fly to the hero
constexpr float kPetDash = 0.3f;             // seconds the pet takes to reach a coin
constexpr float kPetFarLeft = 100;           // the fetching pet ignores coins left of this
constexpr double kFetchPull = 1.1;           // the fetched coin's attraction per second
constexpr float kFetchInterval = RunRules::kStepSeconds;

// Pet kinds with a coin skill.
constexpr int kPetBigCoin = 10;
constexpr int kPetBigCoinSlow = 6;
constexpr int kPetRandomProp = 1;
constexpr int kPetFetch = 3;
constexpr int kPetBonus = 11;
}  // namespace

void GameScene::playPropMusic(const BaseProp* prop) {
    if (isCoinOrStar(prop)) GameGlobal::getInstance()->music->playYxMusic("gold");
}

// For each prop the order is pull, contact test, counting, then collderHou. The pull comes first
// so that a prop drawn onto the hero in this step can be taken in the same step.
void GameScene::colliderProps(MyTiledMap* segment) {
    if (!segment || !hero || segment->getProps().empty()) return;
    const float w = eng::Director::getInstance().getVisibleSize().width;
    const eng::Size s = hero->getSize(kHeroSize, kHeroSize);
    const eng::Rect body = hero->getRect(kHeroSize, kHeroSize);
    for (BaseProp* prop : segment->getProps()) {
        const eng::Vec2 p = prop->getCurrentPoint(segment);
        // One full hero width of slack: with the hero at x = 200 and 60 wide, props left of 140
        // are ignored, even by the magnet.
        if (p.x < hero->getPositionX() - s.width) continue;  // behind the hero
        // With both effects active the dash factor is used, which is half the magnet's. On a width
        // of 800, props are pulled once they are left of x = 700.
        if ((hero->getAddSpeed() || hero->getCiTie()) && p.x < w - kAttractMargin) {
            prop->moveByRole(hero->getPositionX() - p.x, hero->getPositionY() - p.y,
                             hero->getAddSpeed() ? kDashPull : kMagnetPull);
        }
        // The collider flag marks a prop as already taken, so it is not counted again on later
        // steps.
        if (prop->getCollider() || !prop->getRect(segment).intersectsRect(body)) continue;

        const BaseProp::PropType type = prop->getType();
        if (type == BaseProp::XIANGJIAO) {
            hero->diuDJ(prop);
            ++bananaCount;
        } else if (type == BaseProp::CANGER) {
            hero->diuDJ(prop);
        }
        // XINGXING props get the bonus whatever the pet; a pet of kind 11 extends it to all other
        // types.
        const bool bonus = type == BaseProp::XINGXING || (pet && pet->getType() == kPetBonus);
        // The type alone does not make a coin: only XINGXING props whose getYuanImage() is one of
        // these two raise coinCount.
        if (type == BaseProp::XINGXING && (prop->getYuanImage() == "yinbi.png" || prop->getYuanImage() == "jinbi.png")) {
            ++coinCount;
        }
        if (type == BaseProp::BOCAI) ++spinachCount;
        // Bananas and spinach count twice on purpose of the tallies: one XIANGJIAO adds 1 to
        // bananaCount and 1 to propCount. XINGXING and PUTONG stay out of propCount.
        if (type != BaseProp::XINGXING && type != BaseProp::PUTONG) ++propCount;
        playPropMusic(prop);
        prop->collderHou(bonus);
        if (isCoinOrStar(prop)) glintAt(prop);
    }
}

// Settles each contact by the hero's state, in a fixed order: a dash or growth shrugs off harm, a
// shield is used up by it, and only a bare hero suffers it. A fatal hit returns at once, so the
// remaining enemies are not applied to a hero already handed to stopHero.
void GameScene::collderEnemy(MyTiledMap* segment) {
    if (!hero) return;
    GameGlobal* global = GameGlobal::getInstance();
    const eng::Rect body = hero->getRect(kHeroSize, kHeroSize);
    const eng::Rect feet = hero->getButtomRect(kHeroSize, kHeroSize);
    // deathSegment must be set before the fall begins, because updateStop looks for ground there.
    const auto die = [&] {
        deathSegment = segment;
        global->music->playYxMusic("sw");
        stopHero();
    };
    for (BaseEnemy* enemy : segment->getEnemies()) {
        if (enemy->getCollider()) continue;
        const int type = enemy->getType();
        const eng::Rect e = enemy->getRect(segment->getPosition());

        // A flower touched anywhere bites before it can be stepped on.
        if (enemyKind(type).bitesAnywhere && e.intersectsRect(body)) {
            // Counted before the hero's state is looked at, so a bite that kills him still adds to
            // killCount.
            ++killCount;
            enemy->dest();
            if (hero->getAddSpeed() || hero->getBianDa()) continue;
            if (hero->getHuDun()) {
                close_heroDun();
                continue;
            }
            die();
            return;
        }

        // Kinds that are stomped react only when the hero's feet meet their top; merely running
        // into their side is no contact here. The others react to any overlap with his body.
        const bool touched = enemyKind(type).stompedFromAbove
                                 ? feet.intersectsRect(enemy->getRectTop(segment->getPosition()))
                                 : body.intersectsRect(e);
        if (!touched) continue;
        // Any contact ends a mushroom boost. This has to come before the switch, where
        // heroMoGuJump sets a new one.
        global->setmoguSpeed(0);
        // Recorded even if the hero survives; it spares the fatal branch below from having to set
        // it.
        deathSegment = segment;
        // Spikes stay standing unless the hero is grown, but the flag lets them hit only once.
        // Otherwise a hero still over them on the next step would lose his shield and then die.
        if (type == BaseEnemy::DICI) {
            if (hero->getBianDa()) enemy->dest();
            enemy->setCollider(true);
        } else {
            enemy->dest();
        }
        // A dashing hero removes what he touches but gets no bounce and no kill from it; flowers,
        // handled above, do count.
        if (hero->getAddSpeed()) continue;

        switch (type) {
            case BaseEnemy::BRID:
            case BaseEnemy::DICI:
                ++killCount;
                if (hero->getBianDa()) break;
                if (hero->getHuDun()) {
                    close_heroDun();
                    break;
                }
                global->music->playYxMusic("sw");
                stopHero();
                return;
            case BaseEnemy::WA:
                ++killCount;
                if (hero->getBianDa()) break;
                // The shield is spent on a mere slow-down too, just as it is on a tomato splash or
                // a fatal hit.
                if (hero->getHuDun()) close_heroDun();
                else heroSubSpeed();
                break;
            case BaseEnemy::FANQIE:
                ++killCount;
                if (hero->getBianDa()) break;
                if (hero->getHuDun()) close_heroDun();
                else showFanQie();
                break;
            case BaseEnemy::SHITOU:
                global->setHeroJumpCount(1);
                ++killCount;
                // A grown hero crushes the stone and runs on without a bounce, while a mushroom
                // throws him up in either state.
                if (!hero->getBianDa()) heroJump();
                break;
            case BaseEnemy::MOGU:
                // Unlike the other stomped kinds handled here, a mushroom does not raise
                // killCount.
                global->setHeroJumpCount(1);
                heroMoGuJump();
                break;
            case BaseEnemy::SHIRENHUA:
                global->setHeroJumpCount(1);
                ++killCount;
                heroJump();
                break;
            default: break;
        }
    }
}

// Drives a bird only while it is inside the band at the right edge of the screen. Before it enters
// and after it leaves that band, fly() is not called from here. The type check is what makes the
// cast to EnemyBrid valid.
void GameScene::enemyBridControl(MyTiledMap* segment, float dt) {
    const float w = eng::Director::getInstance().getVisibleSize().width;
    for (BaseEnemy* enemy : segment->getEnemies()) {
        if (enemy->getType() != BaseEnemy::BRID || enemy->getCollider()) continue;
        const float x = enemy->getCurrentPoint(segment->getPosition()).x;
        if (w - RunRules::kBirdWakeBand < x && x < w) static_cast<EnemyBrid*>(enemy)->fly(dt);
    }
}

// Uses up one armed coin skill on the first suitable XINGXING prop of the segment. Kinds without a
// coin skill return before the flag is cleared, so a fighter pet's shot stays armed for
// zhandoujiJineng.
void GameScene::colliderCw(MyTiledMap* segment) {
    if (!petSkillArmed || !pet || !hero) return;
    const int kind = pet->getType();
    if (kind != kPetBigCoin && kind != kPetBigCoinSlow && kind != kPetRandomProp && kind != kPetFetch) return;
    // Spent before the search, so the skill is gone even when the segment has no coin in range.
    petSkillArmed = false;
    const float w = eng::Director::getInstance().getVisibleSize().width;

    for (BaseProp* prop : segment->getProps()) {
        if (prop->getType() != BaseProp::XINGXING) continue;
        const eng::Vec2 p = prop->getCurrentPoint(segment);
        if (kind == kPetFetch) {
            // The fetching pet goes for a coin the hero has already passed: with the hero at x =
            // 300, one strictly between 100 and 300.
            if (!(p.x > kPetFarLeft && p.x < hero->getPositionX())) continue;
            lastPetProp = prop;
            // Needed here because the return below skips the same call at the end of the method.
            pet->setGenSui(true);
            schedule([this](float dt) { bingbing(dt); }, kFetchInterval, "bingbing");
            return;
        }
        // The other kinds want a coin that is just coming into view, on a width of 800 strictly
        // between x = 700 and 800.
        if (!(w - kAttractMargin < p.x && p.x < w)) continue;
        BasePet* companion = pet;
        // Runs last in each sequence, so the pet takes up cwControl() only after the coin has been
        // changed.
        const auto follow = eng::CallFunc::create([companion] { companion->cwControl(); });
        if (kind == kPetBigCoin) {
            prop->setScale(1.5f);
            pet->runAction(eng::Sequence::create({eng::MoveBy::create(kPetDash, p),
                                                  eng::CallFunc::create([prop] { prop->jinbiDa(); }), follow}));
        } else if (kind == kPetBigCoinSlow) {
            prop->setScale(1.4f);
            pet->runAction(eng::Sequence::create({eng::MoveTo::create(kPetDash, p),
                                                  eng::CallFunc::create([prop] { prop->jinbiDa(); }), follow}));
        } else {
            pet->runAction(eng::Sequence::create({eng::MoveTo::create(kPetDash, p),
                                                  eng::CallFunc::create([prop] { prop->randomChangeType(); }),
                                                  follow}));
        }
        break;
    }
    // Switches back on the following that jinlaoban switched off, whether or not a coin was found.
    pet->setGenSui(true);
}

// Draws the remembered coin in, step by step, until it touches the hero. It finishes over two
// calls: contact sets the collider flag and gives the reward, and the next call sees the flag,
// hides the coin and stops the timer.
void GameScene::bingbing(float dt) {
    if (!lastPetProp || !hero) {
        unschedule("bingbing");
        return;
    }
    MyTiledMap* home = lastPetProp->getHomeSegment();
    const eng::Vec2 p = lastPetProp->getCurrentPoint(home);
    const eng::Size s = hero->getSize(kHeroSize, kHeroSize);
    // Aims one hero width ahead of the hero's position. The factor scales with the time step: dt =
    // 0.02 gives 0.022.
    lastPetProp->moveByRole(hero->getPositionX() + s.width - p.x, hero->getPositionY() - p.y,
                            static_cast<float>(dt * kFetchPull));
    // Tested before the contact below, so a coin already taken is not rewarded a second time.
    if (lastPetProp->getCollider()) {
        lastPetProp->setVisible(false);
        unschedule("bingbing");
        return;
    }
    if (lastPetProp->getRect(home).intersectsRect(hero->getRect(kHeroSize, kHeroSize))) {
        lastPetProp->setCollider(true);
        lastPetProp->collderHou(false);
        if (isCoinOrStar(lastPetProp)) glintAt(lastPetProp);
    }
}
