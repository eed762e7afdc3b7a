/*
 * Follows props from creation through collection to landing as a trap. The factory picks the image
 * and score; `collderHou` takes a prop, hides it, adds its score and posts the event of its
 * current kind; `regani` restores the kind, look and place it was authored with. `luodi` then
 * drops a trap onto the ground cell of a map segment. It does so in the segment's coordinates for
 * a prop placed on the map, and in those of the scene for one that was sent.
 */
#include <cstdlib>
#include <map>

#include "actors/PropFactory.h"
#include "app/EventNames.h"
#include "tests/world/WorldFixture.h"
#include "world/MyTiledMap.h"

namespace {

class PropTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        recordEvents({EventName::kJiasudu, EventName::kCwct, EventName::kHudun, EventName::kBianda,
                      EventName::kAddScore});
    }
};

TEST_F(PropTest, StarRollTableAndDistribution) {
    // The rolls run from 0 to 9 and the rows test the ends of each image's range: 0–1, 2–3, 4–6
    // and 7–9. These ranges give the shares of 0.2, 0.2, 0.3 and 0.3 expected below.
    const std::pair<int, const char*> rows[] = {{0, "yinxing.png"}, {1, "yinxing.png"}, {2, "yinbi.png"},
                                                {3, "yinbi.png"},   {4, "jinbi.png"},   {6, "jinbi.png"},
                                                {7, "jinxing.png"}, {9, "jinxing.png"}};
    for (const auto& [roll, image] : rows) EXPECT_STREQ(PropFactory::starImageForRoll(roll), image) << roll;
    // An image outside the table scores 41, the same as "jinxing.png".
    const std::pair<const char*, int> scores[] = {
        {"yinxing.png", 22}, {"yinbi.png", 27}, {"jinbi.png", 69}, {"jinxing.png", 41}, {"other.png", 41}};
    for (const auto& [image, score] : scores) EXPECT_EQ(PropFactory::starScoreForImage(image), score) << image;

    // The seed makes the counts repeatable. With 4000 draws the standard error is about 0.007, so
    // the tolerance of 0.03 is some four times that.
    srand48(12345);
    std::map<std::string, int> counts;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        eng::RefPtr<BaseProp> star = PropFactory::createStar();
        ASSERT_TRUE(star);
        EXPECT_EQ(star->getScore(), PropFactory::starScoreForImage(star->getYuanImage()));
        ++counts[star->getYuanImage()];
    }
    EXPECT_NEAR(counts["yinxing.png"] / double(kDraws), 0.2, 0.03);
    EXPECT_NEAR(counts["yinbi.png"] / double(kDraws), 0.2, 0.03);
    EXPECT_NEAR(counts["jinbi.png"] / double(kDraws), 0.3, 0.03);
    EXPECT_NEAR(counts["jinxing.png"] / double(kDraws), 0.3, 0.03);
}

TEST_F(PropTest, FactoryKindsFramesAndEvents) {
    struct Case {
        int type;
        const char* frame;  // nullptr: a coin or star
        const char* event;  // posted on collection, nullptr for none
    };
    // The last row shows that an unknown number still gives a usable prop: it looks and scores
    // like a coin or star and keeps the number as its type.
    const Case cases[] = {
        {BaseProp::XINGXING, nullptr, nullptr},        {BaseProp::PUTONG, nullptr, nullptr},
        {BaseProp::CITIE, "citie.png", "cwct"},        {BaseProp::DUN, "dun.png", "hudun"},
        {BaseProp::BOCAI, "bocai.png", "jiasudu"},     {BaseProp::JISU, "jisu.png", "bianda"},
        {BaseProp::XIANGJIAO, "xiangjiao.png", nullptr}, {BaseProp::CANGER, "canger.png", nullptr},
        {BaseProp::SHUITONG, "shuitong.png", nullptr}, {12345, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BaseProp* prop = PropFactory::create(c.type);
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->getType(), c.type);
        EXPECT_EQ(prop->getYuanType(), c.type);
        EXPECT_FLOAT_EQ(prop->getScale(), 0.5f);
        if (c.frame) {
            EXPECT_EQ(prop->getYuanImage(), c.frame);
            EXPECT_EQ(prop->getSpriteFrame(), frame(c.frame));
            EXPECT_EQ(prop->getScore(), 50);
        } else {
            EXPECT_EQ(prop->getScore(), PropFactory::starScoreForImage(prop->getYuanImage()));
        }

        posted.clear();
        // The score is global and adds up, so it is set to zero to measure this one prop.
        GameGlobal::getInstance()->setScore(0);
        prop->collderHou(false);
        EXPECT_TRUE(prop->getCollider());
        EXPECT_FALSE(prop->isVisible());
        EXPECT_EQ(GameGlobal::getInstance()->getScore(), prop->getScore());
        // The order matters in the comparison: the score event is posted before the event of the
        // kind.
        std::vector<std::string> expected{EventName::kAddScore};
        if (c.event) expected.push_back(c.event);
        EXPECT_EQ(posted, expected);
    }
}

TEST_F(PropTest, BonusAddsFivePercentTruncated) {
    BaseProp* coin = PropFactory::create(BaseProp::XINGXING);
    ASSERT_NE(coin, nullptr);
    coin->setScore(69);
    GameGlobal::getInstance()->setScore(0);
    coin->sendScore(true);
    // 69 × 1.05 = 72.45, cut down to 72. The second call adds the plain 69, for a total of 141.
    EXPECT_EQ(GameGlobal::getInstance()->getScore(), 72);
    coin->sendScore(false);
    EXPECT_EQ(GameGlobal::getInstance()->getScore(), 141);
}

TEST_F(PropTest, ReganiUndoesAPetsChange) {
    BaseProp* coin = nullptr;
    for (int i = 0; i < 100 && !coin; ++i) {  // draw until a gold coin comes up
        BaseProp* p = PropFactory::create(BaseProp::XINGXING);
        if (p->getYuanImage() == "jinbi.png") coin = p;
    }
    ASSERT_NE(coin, nullptr);
    // The place `regani` returns the prop to, whatever its position is by then.
    coin->setStatrPoint(eng::Vec2(300, 120));

    coin->randomChangeType();
    // The new kind is random, so just its range can be checked. The authored kind stays XINGXING,
    // which is what makes the way back possible.
    EXPECT_GE(coin->getType(), BaseProp::PUTONG);
    EXPECT_LE(coin->getType(), BaseProp::SHUITONG);
    EXPECT_EQ(coin->getYuanType(), BaseProp::XINGXING);
    EXPECT_EQ(coin->getScore(), 50);
    EXPECT_FLOAT_EQ(coin->getScale(), 1.0f);

    // Acts as what it became: a shield when changed to one.
    coin->setType(BaseProp::DUN);
    // The type was set by hand after the random change, so the expected event does not depend on
    // the draw.
    posted.clear();
    coin->collderHou(false);
    EXPECT_EQ(posted, (std::vector<std::string>{EventName::kAddScore, EventName::kHudun}));

    coin->setPosition(10, 10);
    // Everything the change and the collection touched comes back: kind, frame, score 69 in place
    // of 50, scale, visibility and the collected flag.
    coin->regani();
    EXPECT_EQ(coin->getType(), BaseProp::XINGXING);
    EXPECT_EQ(coin->getSpriteFrame(), frame("jinbi.png"));
    EXPECT_EQ(coin->getScore(), 69);
    EXPECT_EQ(coin->getPosition(), eng::Vec2(300, 120));
    EXPECT_FALSE(coin->getCollider());
    EXPECT_TRUE(coin->isVisible());
    EXPECT_FLOAT_EQ(coin->getScale(), 0.5f);

    coin->jinbiDa();
    // Raises the value of the coin without changing its kind.
    EXPECT_EQ(coin->getScore(), 200);
    EXPECT_EQ(coin->getType(), BaseProp::XINGXING);
}

TEST_F(PropTest, AttractionAndBucketSteps) {
    BaseProp* prop = PropFactory::create(BaseProp::SHUITONG);
    prop->setPosition(100, 100);
    // The offsets are scaled by time and by a different rate on each axis: 60 × 5 / 60 = 5 to the
    // right and −30 × 12 / 60 = −6 down.
    prop->moveByRole(60, -30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(prop->getPositionX(), 105.0f);
    EXPECT_FLOAT_EQ(prop->getPositionY(), 94.0f);

    prop->setPosition(0, 0);
    prop->shuitongMove(eng::Vec2(100, 100));
    // From a gap of 100 on both axes, one call covers a fifth of it in x and two fifths in y.
    EXPECT_FLOAT_EQ(prop->getPositionX(), 20.0f);
    EXPECT_FLOAT_EQ(prop->getPositionY(), 40.0f);
    for (int i = 0; i < 13; ++i) prop->shuitongMove(eng::Vec2(100, 100));
    // Fourteen calls at 30 degrees each; the angle is not wrapped at 360.
    EXPECT_FLOAT_EQ(prop->getRotation(), 420.0f);
}

class PropDropTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        segment = MyTiledMap::create("map/segment_plain.tmx");  // one ground cell: x 0..640, top 64
        ASSERT_NE(segment, nullptr);
        // The shift makes the two coordinate systems differ: segment x is scene x + 100, and the
        // cell spans −100 to 540 in the scene.
        segment->setPosition(-100, 0);
        scene->addChild(segment);
    }

    /// A banana as the segment places it, then taken by the hero.
    BaseProp* takenBanana() {
        BaseProp* prop = PropFactory::create(BaseProp::XIANGJIAO);
        // A later `luodi` that gets no segment argument works with this one.
        prop->setHomeSegment(segment);
        segment->getProps().pushBack(prop);
        segment->addChild(prop, 10);
        // Leaves the banana hidden and marked as collected, the state a throw finds it in.
        prop->collderHou(false);
        return prop;
    }

    MyTiledMap* segment = nullptr;
};

TEST_F(PropDropTest, TakenTrapArcsBackOntoTheCellBelow) {
    BaseProp* banana = takenBanana();
    banana->luodi(eng::Vec2(200, 240));
    EXPECT_EQ(banana->getPosition(), eng::Vec2(300, 240));  // the hero, in segment coordinates
    EXPECT_TRUE(banana->isVisible());
    EXPECT_EQ(banana->getSpriteFrame(), frame("xiangjiao1.png"));
    step(20);
    // The trap lands 200 behind the hero, 300 − 200 = 100, on the cell's top at 64. The 20 frames
    // before this are enough for the whole arc.
    EXPECT_EQ(banana->getPosition(), eng::Vec2(100, 64));
    EXPECT_TRUE(banana->getCollider());  // a trap for the chaser now
}

TEST_F(PropDropTest, TrapWithoutACellBelowStaysAtTheHero) {
    BaseProp* banana = takenBanana();
    banana->luodi(eng::Vec2(800, 240));  // x 900 in the segment: past its only cell
    step(20);
    // With no cell to land on there is no arc, so the trap keeps the place where it was put down.
    EXPECT_EQ(banana->getPosition(), eng::Vec2(900, 240));
}

TEST_F(PropDropTest, LandedFrameFollowsTheAuthoredKind) {
    BaseProp* banana = takenBanana();
    // Changes the current kind alone; the authored kind is still XIANGJIAO, and the frame follows
    // that one.
    banana->setType(BaseProp::CANGER);
    banana->luodi(eng::Vec2(200, 240));
    EXPECT_EQ(banana->getSpriteFrame(), frame("xiangjiao1.png"));
}

TEST_F(PropDropTest, SentTrapLandsThenScrollsAwayAndIsRemoved) {
    BaseProp* burr = PropFactory::create(BaseProp::CANGER);
    burr->setVisible(false);
    scene->addChild(burr, 100);
    // A sent trap was never placed on the map, so the segment is passed in. The burr stays a child
    // of the scene, which is why its position below is the hero's own, without the shift of 100.
    burr->luodi(eng::Vec2(200, 240), segment);
    EXPECT_EQ(burr->getSpriteFrame(), frame("canger1.png"));
    EXPECT_EQ(burr->getPosition(), eng::Vec2(200, 240));
    step(20);
    const float landedX = burr->getPositionX();
    // The landing point is 200 − 200 = 0, and any frames left after the arc have already scrolled
    // it further left.
    EXPECT_LT(landedX, 0.0f + 1.0f);  // 200 back, then scrolling
    EXPECT_FLOAT_EQ(burr->getPositionY(), 64.0f);

    // Holds a reference so that the prop can still be inspected after the scene lets go of it.
    eng::RefPtr<BaseProp> keep(burr);
    // At 8.1 units a frame, the 100 units from 0 to −100 take about 13 frames, so 60 are plenty.
    step(60);  // 486 units a second carries it past −100
    EXPECT_EQ(keep->getParent(), nullptr);
}

TEST_F(PropDropTest, SentTrapWithoutACellNeverScrolls) {
    BaseProp* burr = PropFactory::create(BaseProp::CANGER);
    scene->addChild(burr, 100);
    burr->luodi(eng::Vec2(700, 240), segment);  // run-layer x 700 is past the cell's 540
    step(60);
    // Scrolling starts with the landing. Without a cell the burr neither moves nor gets removed,
    // even after a full second.
    EXPECT_EQ(burr->getPosition(), eng::Vec2(700, 240));
    EXPECT_EQ(burr->getParent(), scene);
}

}  // namespace
