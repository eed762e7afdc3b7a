/*
 * Checks the enemies' geometry, their score labels and what happens to them between dest and
 * resume. Enemies stand in a segment node that is itself shifted, and the rectangle methods are
 * given that shift to answer in run-layer coordinates. After dest, the tests follow the collider
 * flag, the movement name and the label while step advances the engine. resume then has to make
 * the enemy usable again, and the bird additionally gets its hovering and launch checked.
 */
#include "actors/EnemyBrid.h"
#include "actors/EnemyFactory.h"
#include "engine/render/LabelAtlas.h"
#include "tests/world/WorldFixture.h"

namespace {

class EnemyTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        segment = eng::Node::create();
        // The shift makes local and run-layer coordinates differ, so a rectangle that ignored the
        // segment's position would be 50 off.
        segment->setPosition(-50, 0);
        scene->addChild(segment);
    }

    /// An enemy of `type` placed in the segment at (200, 100): (150, 100) in the run layer.
    BaseEnemy* place(int type) {
        BaseEnemy* enemy = EnemyFactory::createEnemy(type);
        if (!enemy) return nullptr;
        // The start point is stored apart from the position; it is where resume returns the bird.
        enemy->setStatrPoint(eng::Vec2(200, 100));
        enemy->setPosition(200, 100);
        segment->addChild(enemy, 9);
        return enemy;
    }

    static eng::LabelAtlas* labelOf(BaseEnemy* enemy) {
        for (eng::Node* child : enemy->getChildren()) {
            // The label is recognised by its z order of 10 alone, and the cast relies on no other
            // child using that value. Null means the enemy has no label.
            if (child->getLocalZOrder() == 10) return static_cast<eng::LabelAtlas*>(child);
        }
        return nullptr;
    }

    eng::Node* segment = nullptr;
};

// Compares with a tolerance, since a scale of 2/3 gives fractions that floats cannot hold exactly.
void expectRect(const eng::Rect& actual, const eng::Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

TEST_F(EnemyTest, SizesAndRectanglesPerKind) {
    // An empty top means the kind has no separate upper rectangle. Bodies follow different rules:
    // the frog's is its full size centred on the position (150 - 22.667 / 2 = 138.667). The bird's
    // is two thirds of its size, beginning a sixth of the size left of and below the position (150
    // - 70.667 / 6 = 138.222).
    struct Case {
        int type;
        eng::Size size;
        eng::Rect body;
        eng::Rect top;
    };
    // At (150, 100) in the run layer, scale (2/3, 0.625).
    const Case cases[] = {
        {BaseEnemy::DICI, {44, 30}, {142.66667f, 85, 29.33333f, 30}, {}},
        {BaseEnemy::BRID, {70.66667f, 46.875f}, {138.22222f, 92.1875f, 47.11111f, 31.25f}, {}},
        {BaseEnemy::FANQIE, {57.33333f, 53.125f}, {132.8f, 73.4375f, 45.86667f, 53.125f}, {}},
        {BaseEnemy::SHIRENHUA, {81.33333f, 80.625f}, {119.33333f, 79.6875f, 71.33333f, 60.625f},
         {109.33333f, 130.3125f, 71.33333f, 50}},
        {BaseEnemy::WA, {22.66667f, 33.75f}, {138.66667f, 83.125f, 22.66667f, 33.75f}, {}},
        {BaseEnemy::MOGU, {53.33333f, 40.625f}, {123.33333f, 79.6875f, 53.33333f, 40.625f},
         {133.33333f, 130.3125f, 43.33333f, 30}},
        {BaseEnemy::SHITOU, {51.33333f, 43.75f}, {154.33333f, 121.875f, 19.33333f, 20},
         {154.33333f, 121.875f, 19.33333f, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BaseEnemy* enemy = place(c.type);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->getType(), c.type);
        EXPECT_NEAR(enemy->getSize().width, c.size.width, 1e-3);
        EXPECT_NEAR(enemy->getSize().height, c.size.height, 1e-3);
        expectRect(enemy->getRect(segment->getPosition()), c.body);
        expectRect(enemy->getRectTop(segment->getPosition()), c.top);
        EXPECT_EQ(enemy->getCurrentPoint(segment->getPosition()), eng::Vec2(150, 100));
    }
}

TEST_F(EnemyTest, FactoryRefusesUnknownKinds) {
    // Neither number is a kind; the factory must give null and not fall back to some default
    // enemy.
    EXPECT_EQ(EnemyFactory::createEnemy(0), nullptr);
    EXPECT_EQ(EnemyFactory::createEnemy(8), nullptr);
}

TEST_F(EnemyTest, ScoreLabelsSitAtATenthExceptTheStones) {
    struct Case {
        int type;
        float divisorX;
    };
    // The mushroom is left out because it has no label. Spikes 44 by 30 put theirs at (4.4, 3);
    // the stone divides its width by 14, 51.333 / 14 = 3.667.
    for (const Case& c : {Case{BaseEnemy::DICI, 10}, Case{BaseEnemy::BRID, 10}, Case{BaseEnemy::FANQIE, 10},
                          Case{BaseEnemy::SHIRENHUA, 10}, Case{BaseEnemy::WA, 10}, Case{BaseEnemy::SHITOU, 14}}) {
        SCOPED_TRACE(c.type);
        BaseEnemy* enemy = place(c.type);
        eng::LabelAtlas* label = labelOf(enemy);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->isVisible());
        EXPECT_FLOAT_EQ(label->getScale(), 0.5f);
        EXPECT_FLOAT_EQ(label->getPositionX(), enemy->getSize().width / c.divisorX);
        EXPECT_FLOAT_EQ(label->getPositionY(), enemy->getSize().height / 10);
    }
}

TEST_F(EnemyTest, DestructionFloatsTheScoreThenPutsItBack) {
    BaseEnemy* stone = place(BaseEnemy::SHITOU);
    eng::LabelAtlas* label = labelOf(stone);
    ASSERT_NE(label, nullptr);
    // Taken before dest, because the label moves from then on.
    const eng::Vec2 home = label->getPosition();
    stone->dest();
    EXPECT_TRUE(stone->getCollider());
    EXPECT_EQ(stone->getAnimation()->getCurrentMovementID(), "yan");
    EXPECT_TRUE(label->isVisible());
    // The first stretch catches the label on its way up. The second outlasts the animation, after
    // which position, scale and visibility must be as before, ready for another use.
    step(30);
    EXPECT_GT(label->getPositionY(), home.y + 40);
    step(40);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getPosition(), home);
    EXPECT_FLOAT_EQ(label->getScale(), 0.5f);
}

TEST_F(EnemyTest, SpikesOnlyFloatTheirScore) {
    BaseEnemy* spikes = place(BaseEnemy::DICI);
    spikes->dest();
    // Unlike the stone, spikes keep their flag and movement when hit; the label is their only
    // reaction.
    EXPECT_FALSE(spikes->getCollider());
    EXPECT_EQ(spikes->getAnimation()->getCurrentMovementID(), "dici");
    EXPECT_TRUE(labelOf(spikes)->isVisible());
}

TEST_F(EnemyTest, MushroomHasNoLabelAndStaysOutOfPlayAfterItsEvent) {
    BaseEnemy* mushroom = place(BaseEnemy::MOGU);
    EXPECT_EQ(labelOf(mushroom), nullptr);
    mushroom->dest();
    // dest has to cope with the missing label and must not create one.
    EXPECT_EQ(labelOf(mushroom), nullptr);
    EXPECT_TRUE(mushroom->getCollider());
    EXPECT_EQ(mushroom->getAnimation()->getCurrentMovementID(), "mogu2");
    step(12);  // the "mogu" event of the squash movement
    EXPECT_EQ(mushroom->getAnimation()->getCurrentMovementID(), "mogu1");
    // The event brings back the standing movement but not the collision: the flag stays set until
    // resume clears it.
    EXPECT_TRUE(mushroom->getCollider());
    mushroom->resume();
    EXPECT_FALSE(mushroom->getCollider());
}

TEST_F(EnemyTest, FrogHopsEvenWhenDestroyed) {
    BaseEnemy* frog = place(BaseEnemy::WA);
    frog->dest();
    step(50);  // 0.3 s wait, then half-way up a 0.5 s rise of 133
    // A loose bound, 20 of the 133, shows that the hop goes on without depending on exact timing.
    EXPECT_GT(frog->getPositionY(), 100.0f + 20.0f);
    // The hop must not replace the destruction movement.
    EXPECT_EQ(frog->getAnimation()->getCurrentMovementID(), "yan");
}

TEST_F(EnemyTest, BirdHoversThenLaunches) {
    auto* bird = static_cast<EnemyBrid*>(place(BaseEnemy::BRID));
    ASSERT_NE(bird, nullptr);
    // The distance that one fly call adds to the bird's x while it hovers.
    const float perFrame = GameGlobal::getInstance()->getSpeed() * kDt;
    bird->fly(kDt);
    EXPECT_TRUE(bird->getIsFly());
    EXPECT_FLOAT_EQ(bird->getPositionX(), 200 + perFrame);
    // The first fly call starts the wait for the launch. These 89 frames end just before it and
    // the two after them just past it, which pins the moment from both sides.
    for (int i = 0; i < 89; ++i) {
        step(1);
        bird->fly(kDt);
    }
    EXPECT_FALSE(bird->getBridFly());
    step(2);
    EXPECT_TRUE(bird->getBridFly());
    EXPECT_EQ(bird->getAnimation()->getCurrentMovementID(), "brid2");

    const float launchedX = bird->getPositionX();
    bird->fly(kDt);  // no more hovering once launched
    EXPECT_EQ(bird->getPositionX(), launchedX);
    step(240);
    // The tolerance of 20 on a flight of 1600 leaves room for where the frames happen to fall.
    EXPECT_NEAR(bird->getPositionX(), launchedX - 1600, 20);
}

TEST_F(EnemyTest, BirdDestroyedWhileHoveringDoesNotFlyOff) {
    auto* bird = static_cast<EnemyBrid*>(place(BaseEnemy::BRID));
    bird->fly(kDt);
    bird->dest();
    const float x = bird->getPositionX();
    // Longer than the roughly 90 frames a hovering bird waits, so a launch still pending would
    // have shown by now.
    step(100);
    // This flag is set even though the bird stayed put, so it does not prove a flight; the
    // movement and the unchanged x do.
    EXPECT_TRUE(bird->getBridFly());
    EXPECT_EQ(bird->getAnimation()->getCurrentMovementID(), "brid3");
    EXPECT_EQ(bird->getPositionX(), x);
}

TEST_F(EnemyTest, ResumeReturnsOnlyTheBirdToItsStart) {
    auto* bird = static_cast<EnemyBrid*>(place(BaseEnemy::BRID));
    bird->fly(kDt);
    step(100);  // launched and flying
    bird->resume();
    EXPECT_EQ(bird->getPosition(), eng::Vec2(200, 100));
    EXPECT_FALSE(bird->getBridFly());
    EXPECT_FALSE(bird->getIsFly());
    EXPECT_EQ(bird->getAnimation()->getCurrentMovementID(), "brid1");
    // Gives a flight that was left running time to move the bird before the position is checked
    // again.
    step(60);  // the earlier flight does not carry it off again
    EXPECT_EQ(bird->getPosition(), eng::Vec2(200, 100));

    BaseEnemy* tomato = place(BaseEnemy::FANQIE);
    tomato->dest();
    // Moved away from its start point on purpose: resume resets the tomato's flag and movement but
    // must leave it standing here.
    tomato->setPosition(300, 100);
    tomato->resume();
    EXPECT_EQ(tomato->getPosition(), eng::Vec2(300, 100));
    EXPECT_FALSE(tomato->getCollider());
    EXPECT_EQ(tomato->getAnimation()->getCurrentMovementID(), "fanqie");
}

}  // namespace
