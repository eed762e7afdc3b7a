// Every enemy and prop kind put on the hero in a real run and in the level checker: both must do
// what the kind's row says. A kind that is only a row and a class (tests/support/TestCrawler.h, added the
// way docs/architecture.md says and never shipped) must be covered without a further step.
#include "actors/BaseProp.h"
#include "actors/EnemyKinds.h"
#include "actors/PropKinds.h"
#include "app/EventNames.h"
#include "app/PlayerOptions.h"
#include "app/Vibration.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SettingsStore.h"
#include "tests/run/RunFixture.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/RecordingVibrator.h"
#include "tests/support/TestCrawler.h"
#include "world/LevelCheckHero.h"
#include "world/LevelChecker.h"

namespace {

using testsupport::kCrawler;
using testsupport::registerCrawler;

enum class Situation { Body, Stomp, Shielded, Dashing };
const char* name(Situation s) {
    switch (s) {
        case Situation::Body: return "body touch";
        case Situation::Stomp: return "stomp";
        case Situation::Shielded: return "shielded";
        case Situation::Dashing: return "dashing";
    }
    return "";
}

/// What a touch did to the hero.
struct Outcome {
    bool harmed = false;       // killed, slowed or covered
    bool shieldBroke = false;
    float bounce = 0;          // the vertical speed a bounce gave, 0 for none
    float boost = 0;           // the world speed it added
    std::vector<std::string> told;  // the hit and death events the run posted
    bool operator==(const Outcome&) const = default;
};
std::string describe(const Outcome& o) {
    std::string told;
    for (const std::string& name : o.told) told += " " + name;
    return std::string(o.harmed ? "harmed" : "unharmed") + (o.shieldBroke ? ", shield broke" : "") +
           ", bounce " + std::to_string(o.bounce) + ", boost " + std::to_string(o.boost) + ", told:" + told;
}

/// What the row says a touch in `situation` does.
Outcome expected(const EnemyKind& kind, Situation situation) {
    Outcome o;
    if (situation == Situation::Dashing) return o;
    const bool bite = kind.bites && situation != Situation::Stomp;
    const bool touch = !kind.fromAbove || situation == Situation::Stomp;
    const bool harmful = bite || (touch && kind.harms());
    if (harmful) {
        (situation == Situation::Shielded ? o.shieldBroke : o.harmed) = true;
        // A shield takes any harm as a hit; without one a bite or a killing touch ends the run.
        const bool kills = situation != Situation::Shielded && (bite || kind.touch == TouchEffect::Kill);
        o.told = {kills ? EventName::kHeroDied : EventName::kHeroHit};
    } else if (touch && kind.touch == TouchEffect::Bounce) {
        o.bounce = kind.bounce.speed;
        o.boost = kind.bounce.boost;
    }
    return o;
}

class KindOutcome : public RunFixture {
protected:
    void SetUp() override {
        registerCrawler();
        startRun("kinds");
        physics = LevelChecker::measure();
    }

    void startCase() {
        startRun("kinds");
        segment = run->getSegments().at(0);
        segment->setPosition(0, 0);
        hero = run->getHero();
        for (BaseEnemy* enemy : segment->getEnemies()) enemy->setPosition(5000, 5000);
        global()->giftBagShowCount = 1;  // the first splash would pause the run for the gift bag
    }

    BaseEnemy* enemyOf(int type) const {
        for (BaseEnemy* enemy : segment->getEnemies())
            if (enemy->getType() == type) return enemy;
        return nullptr;
    }

    /// Puts the hero on `enemy`: its centre on the body, or coming down on it from above: for a
    /// kind stomped from above its feet on the top (clear of a biting body), else just into the body.
    void heroOn(const EnemyKind& kind, BaseEnemy* enemy, Situation situation) const {
        enemy->setPosition(400, 200);
        const eng::Rect body = enemy->getRect(segment->getPosition());
        if (situation != Situation::Stomp) {
            hero->setPosition(body.getMidX(), body.getMidY());
            return;
        }
        if (!kind.fromAbove) {
            hero->setPosition(body.getMidX(), body.getMaxY() - 5 + RunRules::kHeroSize / 2);
            return;
        }
        const eng::Rect top = enemy->getRectTop(segment->getPosition());
        const float bottom = (kind.bites ? std::max(top.getMinY(), body.getMaxY()) : top.getMinY()) + 1;
        hero->setPosition(top.getMidX(), bottom + RunRules::kHeroSize / 2);
    }

    /// The checker's hero in its place, one frame that neither moves nor falls it; false when it fails.
    bool checkerStep(levelcheck::Node& n) {
        const levelcheck::Model model = levelcheck::buildModel(segment, "kinds");
        levelcheck::CheckedHero checked(model, physics, hero, 0, false);
        n.hx = hero->getPositionX();
        n.sx = levelcheck::kHeroScreenX;
        n.y = hero->getPositionY();
        n.vy = physics.gravity;  // the frame's fall step leaves the hero where it is
        n.cur = n.pre = BaseHero::JIANGLUO;
        checked.startAt(n);
        return checked.step(n) >= 0;
    }

    Outcome inRun(const EnemyKind& kind, Situation situation) {
        startCase();
        BaseEnemy* enemy = enemyOf(kind.type);
        EXPECT_NE(enemy, nullptr) << "no " << kind.mapName << " in the fixture level";
        if (!enemy) return {};
        if (situation == Situation::Shielded) eng::NotificationCenter::getInstance().postNotification(EventName::kHudun);
        if (situation == Situation::Dashing) hero->setAddSpeed(true);
        heroOn(kind, enemy, situation);
        const float fallSpeed = global()->getHeroFallSpeed();
        EventRecorder told;
        told.listen({EventName::kHeroHit, EventName::kHeroDied});
        run->collderEnemy(segment);
        Outcome o;
        o.told = told.posted;
        o.harmed = hero->getSiWang() || hero->getSubSpeed() || run->isCovered();
        o.shieldBroke = situation == Situation::Shielded && !hero->getHuDun();
        if (global()->getHeroFallSpeed() != fallSpeed) {
            o.bounce = global()->getHeroFallSpeed();
            o.boost = global()->getmoguSpeed();
            EXPECT_EQ(global()->getHeroJumpCount(), 1);
        }
        return o;
    }

    Outcome inChecker(const EnemyKind& kind, Situation situation) {
        startCase();
        BaseEnemy* enemy = enemyOf(kind.type);
        if (!enemy) return {};
        heroOn(kind, enemy, situation);
        levelcheck::Node n;
        Outcome o;
        o.harmed = !checkerStep(n);
        if (!o.harmed && n.vy != 0) {
            o.bounce = n.vy;
            o.boost = n.boost;
        }
        return o;
    }

    BaseProp* propOf(int type) const {
        for (BaseProp* prop : segment->getProps())
            if (prop->getType() == type) return prop;
        return nullptr;
    }

    /// Puts a prop of `kind` on the hero; nullptr when the fixture level has none.
    BaseProp* propOnHero(const PropKind& kind) {
        startCase();
        BaseProp* prop = propOf(kind.type);
        if (!prop) return nullptr;
        hero->setPosition(300, 250);
        prop->setPosition(300, 250);
        return prop;
    }

    LevelChecker::Physics physics;
    MyTiledMap* segment = nullptr;
    BaseHero* hero = nullptr;
};

}  // namespace

TEST_F(KindOutcome, EveryEnemyKindDoesWhatItsRowSaysInTheRunAndInTheChecker) {
    ASSERT_TRUE(enemyKind(kCrawler).create);
    for (const EnemyKind& kind : enemyKinds()) {
        for (Situation situation : {Situation::Body, Situation::Stomp, Situation::Shielded, Situation::Dashing}) {
            SCOPED_TRACE(std::string(kind.mapName) + ", " + name(situation));
            const Outcome want = expected(kind, situation);
            const Outcome run = inRun(kind, situation);
            EXPECT_EQ(run, want) << "run: " << describe(run) << "; row: " << describe(want);
            // The checker knows no protection: it must meet the unprotected touches as the run does.
            if (situation == Situation::Body || situation == Situation::Stomp) {
                Outcome checker = inChecker(kind, situation);
                checker.told = want.told;  // the checker imagines the touch and tells nobody
                EXPECT_EQ(checker, want) << "checker: " << describe(checker) << "; row: " << describe(want);
            }
        }
    }
}

TEST_F(KindOutcome, EveryPropKindIsTakenAndATrapThrownInTheRunAndInTheChecker) {
    for (const PropKind& kind : propKinds()) {
        if (!kind.mapName && kind.type != BaseProp::XINGXING) continue;  // never placed in a segment
        SCOPED_TRACE(kind.mapName ? kind.mapName : "coin");
        BaseProp* prop = propOnHero(kind);
        ASSERT_NE(prop, nullptr) << "no such prop in the fixture level";
        run->colliderProps(segment);
        EXPECT_TRUE(prop->getCollider());
        EXPECT_EQ(hero->getCurrentState() == BaseHero::DAOJU, kind.thrown);

        // The checker counts on no power-up: every prop but a coin may be the throw that hangs the hero.
        propOnHero(kind);
        levelcheck::Node n;
        ASSERT_TRUE(checkerStep(n));
        EXPECT_EQ(n.cur == BaseHero::DAOJU, kind.type != BaseProp::XINGXING);
    }
}

TEST_F(KindOutcome, TheDeviceVibratesShortAtAHitAndLongerAtADeathWhileThePlayerLeavesVibrationOn) {
    auto device = std::make_shared<RecordingVibrator>();
    eng::Platform::setVibrator(device);
    Vibration::install();
    const EnemyKind& frog = enemyKind(BaseEnemy::WA);
    const EnemyKind& spikes = enemyKind(BaseEnemy::DICI);
    ASSERT_EQ(frog.touch, TouchEffect::Slow);
    ASSERT_EQ(spikes.touch, TouchEffect::Kill);
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        PlayerOptions::setVibration(store, on);
        device->pulses.clear();
        inRun(frog, Situation::Body);
        inRun(frog, Situation::Dashing);  // no hit
        inRun(spikes, Situation::Body);
        const std::vector<float> felt = {Vibration::kHitSeconds, Vibration::kDeathSeconds};
        EXPECT_EQ(device->pulses, on ? felt : std::vector<float>());
    }
    eng::Platform::setVibrator(nullptr);
}
