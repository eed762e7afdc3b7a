// The hero and the chaser against enemies, props and dropped traps of one segment.
#include "actors/BaseChase.h"
#include "actors/BaseEnemy.h"
#include "actors/BaseProp.h"
#include "actors/EnemyBrid.h"
#include "app/EventNames.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "tests/run/RunFixture.h"
#include "ui/run/GameOver.h"

namespace {
// Enemies and props are placed relative to this point. With 42.5 units from the hero's centre to
// its feet, the hero's bottom lies at y 107.5.
constexpr eng::Vec2 kHeroAt{300, 150};

// Starts the "contact" level and then calls single passes of the run by hand, so a result comes
// from that one pass and not from scrolling or gravity in between.
class RunContact : public RunFixture {
protected:
    void SetUp() override {
        startRun("contact");
        segment = run->getSegments().at(0);
        // startRun has already stepped a frame. Putting the segment back at the origin lets
        // positions inside it be written with the hero's own numbers.
        segment->setPosition(0, 0);
        hero = run->getHero();
        hero->setPosition(kHeroAt);
        // Every enemy starts far away; a test brings the ones it needs to the hero.
        for (BaseEnemy* enemy : segment->getEnemies()) enemy->setPosition(5000, 5000);
    }
    // The index is the order of the segment's list: 0 and 1 are used as spikes, 2 as the mushroom,
    // 3 as the bird. Changing the fixture level's order breaks these tests.
    BaseEnemy* enemy(size_t i) const { return segment->getEnemies().at(i); }
    /// Puts an enemy's body on the hero.
    void onHero(BaseEnemy* e) const { e->setPosition(kHeroAt.x, kHeroAt.y - 20); }

    // Both pointers belong to the run built in SetUp, so a test that starts another run must fetch
    // them again.
    MyTiledMap* segment = nullptr;
    BaseHero* hero = nullptr;
};
}  // namespace

TEST_F(RunContact, AShieldAbsorbsExactlyOneHarmfulContact) {
    eng::NotificationCenter::getInstance().postNotification(EventName::kHudun);
    ASSERT_TRUE(hero->getHuDun());
    onHero(enemy(0));
    run->collderEnemy(segment);
    EXPECT_FALSE(hero->getSiWang());
    EXPECT_FALSE(hero->getHuDun());
    // The contact marks the enemy and counts it even though the shield took the harm.
    EXPECT_TRUE(enemy(0)->getCollider());
    EXPECT_EQ(run->getKillCount(), 1);

    onHero(enemy(1));  // the next spikes find no shield
    run->collderEnemy(segment);
    // Enemy 0 still overlaps the hero here. The count reaches 2 and not 3 because an enemy already
    // marked is not counted again.
    EXPECT_TRUE(hero->getSiWang());
    EXPECT_EQ(run->getKillCount(), 2);
}

TEST_F(RunContact, ADashingHeroTouchingSpikesMarksThemAndTakesNoHarm) {
    hero->setAddSpeed(true);
    onHero(enemy(0));
    run->collderEnemy(segment);
    EXPECT_TRUE(enemy(0)->getCollider());
    EXPECT_FALSE(hero->getSiWang());
    // Unlike the shielded contact, a dash through spikes leaves the count alone.
    EXPECT_EQ(run->getKillCount(), 0);
}

TEST_F(RunContact, TheMushroomAlwaysBouncesAndIsNeverCounted) {
    BaseEnemy* mushroom = enemy(2);
    ASSERT_EQ(mushroom->getType(), BaseEnemy::MOGU);
    hero->setBianDa(true);
    // Stand the hero's feet on the mushroom's top.
    const eng::Rect top = mushroom->getRectTop(segment->getPosition());
    // This is where SetUp parked the mushroom, so subtracting it from the top's rectangle gives
    // that rectangle's offset from the mushroom's position.
    const eng::Vec2 at(5000, 5000);
    // The top's middle lands on the hero's x of 300, and its upper edge at 107.5 + 5 = 112.5, five
    // units above the feet, so the two overlap.
    mushroom->setPosition(kHeroAt.x - (top.getMidX() - at.x), kHeroAt.y - 42.5f - (top.getMaxY() - at.y) + 5);
    run->collderEnemy(segment);
    EXPECT_FLOAT_EQ(global()->getHeroFallSpeed(), 25.0f);
    EXPECT_FLOAT_EQ(global()->getmoguSpeed(), 500.0f);
    EXPECT_EQ(global()->getHeroJumpCount(), 1);
    EXPECT_EQ(run->getKillCount(), 0);
}

TEST_F(RunContact, BirdsStartFlyingOnlyStrictlyInsideTheLaunchBand) {
    BaseEnemy* bird = enemy(3);
    ASSERT_EQ(bird->getType(), BaseEnemy::BRID);
    struct Case { float x; bool flies; };
    // Both edges, 600 and 800, are outside the band. The case that flies comes last, so no earlier
    // case can leave the bird already flying.
    for (const Case& c : {Case{600, false}, Case{800, false}, Case{601, true}}) {
        bird->resume();
        bird->setPosition(c.x, 300);
        run->moveEnemies(segment, 1.0f / 60);
        EXPECT_EQ(static_cast<EnemyBrid*>(bird)->getIsFly(), c.flies) << "x " << c.x;
    }
}

TEST_F(RunContact, APropExactlyAHeroWidthBehindIsStillPulledByTheMagnet) {
    hero->setCiTie(true);
    BaseProp* edge = segment->getProps().at(0);
    BaseProp* behind = segment->getProps().at(1);
    edge->setPosition(kHeroAt.x - 85, 300);
    behind->setPosition(kHeroAt.x - 86, 300);
    run->colliderProps(segment);
    // The limit is inclusive: at 85 units behind, the prop moves within a single pass, while at 86
    // it stays exactly where it was.
    EXPECT_NE(edge->getPosition(), eng::Vec2(kHeroAt.x - 85, 300));
    EXPECT_EQ(behind->getPosition(), eng::Vec2(kHeroAt.x - 86, 300));
}

TEST_F(RunContact, AChaserTouchingBothTrapsSlipsOnTheBananaOnly) {
    BaseChase* chaser = run->getChaser();
    // Both traps lie on the same spot, so position cannot decide which one acts.
    for (int tag : {InfiniteLayer::kBananaTag, InfiniteLayer::kBurrTag}) {
        eng::Sprite* trap = eng::Sprite::create("collider.png");
        trap->setPosition(chaser->getPosition());
        run->addChild(trap, 88, tag);
    }
    run->chase_colliderProp(segment);
    EXPECT_EQ(chaser->getCurrentState(), BaseChase::CHASE_XIANGJIAO);
    EXPECT_FALSE(run->getChildByTag(InfiniteLayer::kBananaTag)->isVisible());
    // The trap that took effect is hidden; the other stays in place, unspent.
    EXPECT_TRUE(run->getChildByTag(InfiniteLayer::kBurrTag)->isVisible());
}

TEST_F(RunContact, ChaserGroundChangesFollowItsSpecialStates) {
    BaseChase* chaser = run->getChaser();
    const float standing = 64 + chaser->getSize().height / 2;  // bottom on the ground's top
    struct Case { int from; float y; int expected; };
    const Case cases[] = {
        {BaseChase::CHASE_RUN, 400, BaseChase::CHASE_JIANGLUO},
        {BaseChase::CHASE_JIANGLUO, standing, BaseChase::CHASE_RUN},
        {BaseChase::CHASE_JIANGLUO, standing + 20, BaseChase::CHASE_RUN},  // caught in the window,
        {BaseChase::CHASE_JIANGLUO, standing - 30, BaseChase::CHASE_RUN},  // or inside the ground
        {BaseChase::CHASE_YANG_LUODI, standing, BaseChase::CHASE_YANG},
        {BaseChase::CHASE_YANG, 400, BaseChase::CHASE_YANG_LUODI},
        {BaseChase::CHASE_SHUITONG1, 400, BaseChase::CHASE_LUODI},
        {BaseChase::CHASE_LUODI, standing, BaseChase::CHASE_SHUITONG1},
        {BaseChase::CHASE_JUMP1, 400, BaseChase::CHASE_JUMP1},  // jumping: terrain leaves it alone
    };
    for (const Case& c : cases) {
        // State and height are both set anew for each row, so a row does not depend on the outcome
        // of the one before.
        chaser->setCurrentState(c.from);
        chaser->setPosition(200, c.y);
        run->chase_collider_cell(segment);
        EXPECT_EQ(chaser->getCurrentState(), c.expected) << "from " << c.from << " at y " << c.y;
        // A landing rests the chaser on the top; a fall or a jump leaves it where it is.
        const bool landed = c.y < 400;
        // The rows at standing, standing + 20 and standing - 30 must all end at standing, while
        // the rows at 400 keep their height.
        EXPECT_FLOAT_EQ(chaser->getPositionY(), landed ? standing : c.y) << "from " << c.from << " at y " << c.y;
    }
}
