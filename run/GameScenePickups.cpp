// The hero against the props and enemies of one segment, the enemies' motion and the pet's coin skills.
#include "actors/BaseEnemy.h"
#include "actors/BaseHero.h"
#include "actors/BasePet.h"
#include "actors/BaseProp.h"
#include "actors/EnemyKinds.h"
#include "actors/PropKinds.h"
#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/actions/Action.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "rules/RunRules.h"
#include "run/GameScene.h"

namespace {
// The dash's factor is half the magnet's. colliderProps hands either one to moveByRole along with
// the distance from the prop to the hero.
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

// Each prop is pulled first and tested for contact afterwards, so one drawn onto the hero is
// picked up in the same pass. The hero's rectangle is read once before the loop; a prop's is read
// after its pull.
void GameScene::colliderProps(MyTiledMap* segment) {
    if (!segment || !hero || segment->getProps().empty()) return;
    const float w = eng::Director::getInstance().getVisibleSize().width;
    const eng::Size s = hero->getSize(kHeroSize, kHeroSize);
    const eng::Rect body = hero->getRect(kHeroSize, kHeroSize);
    for (BaseProp* prop : segment->getProps()) {
        const eng::Vec2 p = prop->getCurrentPoint(segment);
        // Such a prop is neither pulled nor picked up. With the hero at x = 200 and 60 wide, the
        // limit is x = 140.
        if (p.x < hero->getPositionX() - s.width) continue;  // behind the hero
        // The pull reaches props left of w - 100: at a width of 800, one at x = 650 moves and one
        // at 750 does not. With dash and magnet both on, the dash's factor is used.
        if ((hero->getAddSpeed() || hero->getCiTie()) && p.x < w - kAttractMargin) {
            prop->moveByRole(hero->getPositionX() - p.x, hero->getPositionY() - p.y,
                             hero->getAddSpeed() ? kDashPull : kMagnetPull);
        }
        // The collider flag also keeps a prop the pet has fetched in bingbing from being counted
        // here again.
        if (prop->getCollider() || !prop->getRect(segment).intersectsRect(body)) continue;

        const BaseProp::PropType type = prop->getType();
        if (propKind(type).thrown) hero->diuDJ(prop);
        if (type == BaseProp::XIANGJIAO) ++bananaCount;
        // With this pet the bonus goes to whatever prop is touched, not just to a XINGXING.
        const bool bonus = type == BaseProp::XINGXING || (pet && pet->getType() == kPetBonus);
        // The picture matters as well as the type: a XINGXING with another image raises neither
        // coinCount nor propCount.
        if (type == BaseProp::XINGXING && (prop->getYuanImage() == "yinbi.png" || prop->getYuanImage() == "jinbi.png")) {
            ++coinCount;
        }
        if (type == BaseProp::BOCAI) ++spinachCount;
        // XIANGJIAO and BOCAI count twice, once in their own counter above and once here.
        if (type != BaseProp::XINGXING && type != BaseProp::PUTONG) ++propCount;
        playPropMusic(prop);
        prop->collderHou(bonus);
        // glintAt returns at once for a prop without a parent, so the glint depends on the prop
        // still being in its segment after collderHou.
        if (isCoinOrStar(prop)) glintAt(prop);
    }
}

// Takes the enemies in order and stops at the first that kills. For a touch that is no bite, dash,
// bounce, growth and shield are asked in turn, and the harm lands only when none of them has
// settled it. The segment must not be null; only the hero is checked.
void GameScene::collderEnemy(MyTiledMap* segment) {
    if (!hero) return;
    GameGlobal* global = GameGlobal::getInstance();
    const eng::Rect body = hero->getRect(kHeroSize, kHeroSize);
    const eng::Rect feet = hero->getButtomRect(kHeroSize, kHeroSize);
    // Both callers return right after this, so no further enemy acts on a hero who has been
    // stopped.
    const auto die = [&] {
        deathSegment = segment;
        global->music->playYxMusic("sw");
        stopHero();
    };
    const auto hit = [] { eng::NotificationCenter::getInstance().postNotification(EventName::kHeroHit); };
    for (BaseEnemy* enemy : segment->getEnemies()) {
        if (enemy->getCollider()) continue;
        const EnemyKind& kind = enemyKind(enemy->getType());
        const eng::Rect e = enemy->getRect(segment->getPosition());
        const bool grown = hero->getBianDa();

        // A biting kind touched anywhere bites before it can be stepped on.
        if (kind.bites && e.intersectsRect(body)) {
            // Counted before the outcome is known, so a bite that ends the run still adds to
            // killCount.
            if (kind.counted) ++killCount;
            enemy->dest();
            if (hero->getAddSpeed() || grown) continue;
            if (hero->getHuDun()) {
                close_heroDun();
                hit();
                continue;
            }
            die();
            return;
        }

        // A kind with fromAbove set answers only to the feet meeting its top rectangle; contact
        // elsewhere on it is no touch.
        const bool touched = kind.fromAbove ? feet.intersectsRect(enemy->getRectTop(segment->getPosition()))
                                            : body.intersectsRect(e);
        if (!touched) continue;
        global->setmoguSpeed(0);
        // Recorded for a touch the hero survives too, not just for a death.
        deathSegment = segment;
        enemy->touched(grown);
        // The enemy has had its touched() call by now, but a dash skips the kill count, the bounce
        // and the harm. The biting branch differs: it counts before it asks about the dash.
        if (hero->getAddSpeed()) continue;
        if (kind.counted) ++killCount;

        if (kind.touch == TouchEffect::Bounce) {
            if (!grown || kind.bounce.whenGrown) heroBounce(kind.bounce);
            else global->setHeroJumpCount(1);  // the stomp spends the jumps all the same
            continue;
        }
        if (!kind.harms() || grown) continue;
        if (hero->getHuDun()) {
            close_heroDun();
            hit();
            continue;
        }
        if (kind.touch == TouchEffect::Kill) {
            die();
            return;
        }
        if (kind.touch == TouchEffect::Slow) heroSubSpeed();
        else showFanQie();
        // A harm the hero survives posts the event, as does one the shield takes; the killing
        // branch has returned without it.
        hit();
    }
}

void GameScene::moveEnemies(MyTiledMap* segment, float dt) {
    const float w = eng::Director::getInstance().getVisibleSize().width;
    for (BaseEnemy* enemy : segment->getEnemies()) {
        if (enemy->getCollider()) continue;
        const EnemyMotion& motion = enemyKind(enemy->getType()).motion;
        const float x = enemy->getCurrentPoint(segment->getPosition()).x;
        if (motion.kind == EnemyMotion::Hover && w - RunRules::kBirdWakeBand < x && x < w) enemy->hover(dt);
        // There is no left limit, so a crawler keeps moving after it has left the screen. An
        // amount of 60 with dt = 0.02 shifts it 1.2 units.
        if (motion.kind == EnemyMotion::Crawl && x < w) enemy->setPositionX(enemy->getPositionX() - motion.amount * dt);
    }
}

// Spends the armed skill on at most one prop: the first XINGXING, in the segment's order, inside
// the zone for this kind of pet. Kinds without a skill here return early and leave it armed.
void GameScene::colliderCw(MyTiledMap* segment) {
    if (!petSkillArmed || !pet || !hero) return;
    const int kind = pet->getType();
    if (kind != kPetBigCoin && kind != kPetBigCoinSlow && kind != kPetRandomProp && kind != kPetFetch) return;
    // Disarmed before the search, so a segment with no suitable coin uses up the skill as well.
    petSkillArmed = false;
    const float w = eng::Director::getInstance().getVisibleSize().width;

    for (BaseProp* prop : segment->getProps()) {
        if (prop->getType() != BaseProp::XINGXING) continue;
        const eng::Vec2 p = prop->getCurrentPoint(segment);
        if (kind == kPetFetch) {
            // Fetches a coin the hero has already passed: with him at x = 300, one strictly
            // between 100 and 300.
            if (!(p.x > kPetFarLeft && p.x < hero->getPositionX())) continue;
            lastPetProp = prop;
            pet->setGenSui(true);
            // Repeats until bingbing unschedules itself by this same key, so the strings have to
            // match.
            schedule([this](float dt) { bingbing(dt); }, kFetchInterval, "bingbing");
            return;
        }
        if (!(w - kAttractMargin < p.x && p.x < w)) continue;
        BasePet* companion = pet;
        // Comes last in each sequence, once the prop has been changed. The steps hold plain
        // pointers, so the prop has to outlive the 0.3 s flight.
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
    // Reached whether or not a coin was found; a fetch that found one has set this and returned
    // above.
    pet->setGenSui(true);
}

// One tick of the fetch: pull, check for the end, check for contact. The tick that catches the
// prop sets its collider flag; the next one sees the flag, hides the prop and stops the schedule.
void GameScene::bingbing(float dt) {
    if (!lastPetProp || !hero) {
        unschedule("bingbing");
        return;
    }
    MyTiledMap* home = lastPetProp->getHomeSegment();
    const eng::Vec2 p = lastPetProp->getCurrentPoint(home);
    const eng::Size s = hero->getSize(kHeroSize, kHeroSize);
    // Aims one hero width to the right of his position. Scaling by dt ties the pull to the tick's
    // length: dt = 0.02 gives a factor of 0.022.
    lastPetProp->moveByRole(hero->getPositionX() + s.width - p.x, hero->getPositionY() - p.y,
                            static_cast<float>(dt * kFetchPull));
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
