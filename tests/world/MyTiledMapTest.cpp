/*
 * Checks what a segment builds from its tile map: cells, props, enemies, markers and the bridge
 * layer, and whether a used segment can be restored for another pass. The tests share
 * map/segment_full.tmx and address its objects by index, so adding or moving an object there
 * shifts the expected tables and the indexes used here. The restore test spoils the segment in
 * many ways first and then compares it with its authored state.
 */
#include "world/MyTiledMap.h"

#include <cstdlib>

#include "actors/EnemyBrid.h"
#include "tests/world/WorldFixture.h"

namespace {

class MyTiledMapTest : public WorldFixture {
protected:
    // Adding the map to the running scene keeps it alive and lets it be stepped. Null comes back
    // when the map cannot be made, so callers assert before using it.
    MyTiledMap* load(const char* file) {
        MyTiledMap* map = MyTiledMap::create(file);
        if (map) scene->addChild(map);
        return map;
    }
};

// Pins the layout of the cell list: the six "cell" objects take indexes 0 to 5 and the enemy
// bodies follow from 6.
TEST_F(MyTiledMapTest, CellsComeInObjectOrderThenEnemyBodies) {
    MyTiledMap* map = load("map/segment_full.tmx");
    ASSERT_NE(map, nullptr);

    struct Expected {
        Cell::CellType type;
        eng::Vec2 point;
    };
    // "cell" objects first; then one body per stone, mushroom and unknown enemy name, in object order.
    const Expected expected[] = {
        {Cell::CELL_GROUND, {0, 0}},      {Cell::CELL_STEP, {200, 64}},    {Cell::CELL_CHASE_FLY, {300, 64}},
        {Cell::CELL_VICTORY, {600, 64}},  {Cell::CELL_BRIDGE, {400, 128}}, {Cell::CELL_CHASE_JUMP, {500, 64}},
        {Cell::CELL_ENEMY, {120, 64}},    {Cell::CELL_ENEMY, {200, 64}},   {Cell::CELL_ENEMY, {280, 64}},
    };
    const auto& cells = map->getCells();
    ASSERT_EQ(cells.size(), std::size(expected));
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells.at(i)->getType(), expected[i].type) << i;
        // A fresh cell has two equal types: getType may change during a pass, while getYuanType
        // keeps the one that resumeProps goes back to.
        EXPECT_EQ(cells.at(i)->getYuanType(), expected[i].type) << i;
        EXPECT_EQ(cells.at(i)->getCellPoint(), expected[i].point) << i;
    }
    EXPECT_EQ(cells.at(1)->getSize(), eng::Size(64, 32));

    // Each body cell belongs to its enemy and has the enemy's size.
    const auto& enemies = map->getEnemies();
    // These are the SHITOU, MOGU and second SHITOU entries in the next test's list; their bodies
    // are cells 6, 7 and 8.
    for (size_t e : {0u, 2u, 4u}) {
        Cell* body = enemies.at(e)->getcell();
        ASSERT_NE(body, nullptr) << e;
        EXPECT_TRUE(cells.contains(body));
        EXPECT_EQ(body->getSize(), enemies.at(e)->getSize());
    }
    EXPECT_EQ(cells.at(6), enemies.at(0)->getcell());
    // DICI gets no body cell, so code that walks the enemies must expect null here.
    EXPECT_EQ(enemies.at(1)->getcell(), nullptr);
}

TEST_F(MyTiledMapTest, PropsAndEnemiesInObjectOrderAsChildren) {
    MyTiledMap* map = load("map/segment_full.tmx");
    ASSERT_NE(map, nullptr);

    const auto& props = map->getProps();
    ASSERT_EQ(props.size(), 6u);
    EXPECT_EQ(props.at(0)->getType(), BaseProp::XINGXING);
    EXPECT_EQ(props.at(1)->getType(), BaseProp::CITIE);
    for (size_t i : {2u, 3u}) {  // "sj" resolves to one of the six items
        const int t = props.at(i)->getType();
        EXPECT_TRUE(t == BaseProp::BOCAI || t == BaseProp::JISU || t == BaseProp::CITIE || t == BaseProp::DUN ||
                    t == BaseProp::XIANGJIAO || t == BaseProp::CANGER)
            << t;
    }
    // The two fixed props after the "sj" ones show that a random choice takes exactly one place
    // and does not shift what follows.
    EXPECT_EQ(props.at(4)->getType(), BaseProp::XIANGJIAO);
    EXPECT_EQ(props.at(5)->getType(), BaseProp::XINGXING);
    for (BaseProp* prop : props) {
        EXPECT_EQ(prop->getParent(), map);
        // Props at 10 are drawn over the enemies, which sit at 9.
        EXPECT_EQ(prop->getLocalZOrder(), 10);
        EXPECT_EQ(prop->getPosition(), prop->getStatrPoint());
    }
    EXPECT_EQ(props.at(0)->getPosition(), eng::Vec2(100, 120));

    const int kinds[] = {BaseEnemy::SHITOU, BaseEnemy::DICI, BaseEnemy::MOGU,      BaseEnemy::BRID,
                         BaseEnemy::SHITOU, BaseEnemy::FANQIE, BaseEnemy::SHIRENHUA, BaseEnemy::WA};
    const auto& enemies = map->getEnemies();
    ASSERT_EQ(enemies.size(), std::size(kinds));
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies.at(i)->getType(), kinds[i]) << i;
        EXPECT_EQ(enemies.at(i)->getParent(), map);
        EXPECT_EQ(enemies.at(i)->getLocalZOrder(), 9);
        EXPECT_EQ(enemies.at(i)->getStatrPoint(), enemies.at(i)->getPosition());
    }
    EXPECT_EQ(enemies.at(3)->getStatrPoint(), eng::Vec2(240, 200));
}

TEST_F(MyTiledMapTest, MarkersAndBridge) {
    MyTiledMap* map = load("map/segment_full.tmx");
    ASSERT_NE(map, nullptr);
    const auto& markers = map->getMarkers();
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers.at(0)->getType(), XSCell::XS_JUMP);
    EXPECT_EQ(markers.at(1)->getType(), XSCell::XS_FEI1);
    // A marker with an unrecognised name is kept in the list with this type, so the indexes still
    // follow the objects.
    EXPECT_EQ(markers.at(2)->getType(), XSCell::XS_UNKNOWN);
    EXPECT_EQ(markers.at(1)->getYuanType(), XSCell::XS_FEI1);
    EXPECT_EQ(markers.at(0)->getSize(), eng::Size(30, 40));
    EXPECT_FALSE(markers.at(0)->getCollider());

    EXPECT_FALSE(map->getLayer("cs")->isVisible());
    EXPECT_FALSE(map->getFQiao());
    // The flag and the layer change together: this one call records the bridge as shown and makes
    // its tiles visible.
    map->setFQiao(true);
    EXPECT_TRUE(map->getFQiao());
    EXPECT_TRUE(map->getLayer("qiao")->isVisible());

    // Without a bridge layer showing the bridge changes nothing.
    MyTiledMap* plain = load("map/segment_plain.tmx");
    ASSERT_NE(plain, nullptr);
    plain->setFQiao(true);
    EXPECT_FALSE(plain->getFQiao());
}

// The restore must undo changes made through several routes: types, positions, collision flags,
// score and animation. The authored kinds are read after loading, when the "sj" items have already
// been resolved.
TEST_F(MyTiledMapTest, ResumePropsRestoresCellsPropsAndEnemies) {
    // A fixed seed makes the random prop choices the same on each run of the test.
    srand48(7);
    MyTiledMap* map = load("map/segment_full.tmx");
    ASSERT_NE(map, nullptr);
    step(1);
    std::vector<int> authoredKinds;
    for (BaseProp* prop : map->getProps()) authoredKinds.push_back(prop->getType());

    // A pass: the coin is taken, a prop changed by a pet, cells cleared, enemies hit, the bird moved.
    BaseProp* coin = map->getProps().at(0);
    // Read before collderHou, so the restored coin can be compared with its untouched score.
    const int coinScore = coin->getScore();
    coin->collderHou(false);
    map->getProps().at(5)->randomChangeType();
    map->getProps().at(1)->setPosition(5, 5);
    for (Cell* cell : map->getCells()) cell->setType(Cell::CELL_CLEARED);
    for (BaseEnemy* enemy : map->getEnemies()) enemy->dest();
    // The cast holds because enemy 3 is the BRID entry of the segment.
    auto* bird = static_cast<EnemyBrid*>(map->getEnemies().at(3));
    bird->fly(kDt);
    // Two frames let whatever the hits started get under way, so resumeProps is called on a
    // segment in mid-change.
    step(2);

    map->resumeProps();

    std::vector<int> restoredKinds;
    for (BaseProp* prop : map->getProps()) {
        restoredKinds.push_back(prop->getType());
        EXPECT_FALSE(prop->getCollider());
        EXPECT_TRUE(prop->isVisible());
        EXPECT_EQ(prop->getPosition(), prop->getStatrPoint());
        EXPECT_FLOAT_EQ(prop->getScale(), 0.5f);
    }
    EXPECT_EQ(restoredKinds, authoredKinds);  // "sj" choices hold for the segment's life
    EXPECT_EQ(coin->getScore(), coinScore);
    // Cleared cells must return to their own types, including the enemy bodies at the end of the
    // list.
    for (Cell* cell : map->getCells()) EXPECT_EQ(cell->getType(), cell->getYuanType());
    for (BaseEnemy* enemy : map->getEnemies()) EXPECT_FALSE(enemy->getCollider()) << enemy->getType();
    // The bird needs more than its collision flag reset: its position, flight state and movement
    // must go back too, or the next pass would begin with it displaced or flying.
    EXPECT_EQ(bird->getPosition(), bird->getStatrPoint());
    EXPECT_FALSE(bird->getIsFly());
    EXPECT_EQ(bird->getAnimation()->getCurrentMovementID(), "brid1");
}

}  // namespace
