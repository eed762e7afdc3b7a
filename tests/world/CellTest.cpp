/*
 * Checks the geometry of level cells and markers, and the mapping from object names to their
 * types. A cell stores a fixed point, the caller supplies the current origin, and the cell's
 * rectangle is built around the sum of the two. These tests need no stage, as they only create
 * objects and read them back.
 */
#include <gtest/gtest.h>

#include "world/Cell.h"
#include "world/XSCell.h"

namespace {

struct RectCase {
    Cell::CellType type;
    eng::Rect expected;
};

// A 40 × 30 cell whose current point is (100, 50): an enemy body is a 20-wide strip on the
// left face, every other type the box centred on the point.
class CellRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(CellRectTest, RectAroundCurrentPoint) {
    // The point is 350 - 250 = 100 across and 50 up. A centred 40 × 30 box therefore starts at
    // (80, 35), while the enemy strip is centred on the left face at x 80 and starts at 70.
    eng::RefPtr<Cell> cell = Cell::create(eng::Vec2(350, 50), eng::Size(40, 30), GetParam().type);
    EXPECT_EQ(cell->getRect(eng::Vec2(-250, 0)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Types, CellRectTest,
                         ::testing::Values(RectCase{Cell::CELL_ENEMY, eng::Rect(70, 35, 20, 30)},
                                           RectCase{Cell::CELL_GROUND, eng::Rect(80, 35, 40, 30)},
                                           RectCase{Cell::CELL_STEP, eng::Rect(80, 35, 40, 30)},
                                           RectCase{Cell::CELL_CLEARED, eng::Rect(80, 35, 40, 30)}));

TEST(CellTest, CurrentPointAddsTheOrigin) {
    eng::RefPtr<Cell> cell = Cell::create(300, 64, 10, 10, Cell::CELL_GROUND);
    // The origin is added to each axis: 300 - 250 = 50, and 64 stays as it is.
    EXPECT_EQ(cell->getCurrentPoint(eng::Vec2(-250, 0)), eng::Vec2(50, 64));
}

TEST(CellTest, FactoriesSetWhatTheyAreGiven) {
    eng::RefPtr<Cell> bare = Cell::create();
    // A cell made without arguments starts at the zero point with zero size, so its rectangle is
    // empty until it is given values.
    EXPECT_EQ(bare->getCellPoint(), eng::Vec2());
    EXPECT_EQ(bare->getSize(), eng::Size());

    eng::RefPtr<Cell> typed = Cell::create(Cell::CELL_BRIDGE);
    EXPECT_EQ(typed->getType(), Cell::CELL_BRIDGE);
    EXPECT_EQ(typed->getSize(), eng::Size());

    eng::RefPtr<Cell> full = Cell::create(eng::Vec2(1, 2), eng::Size(3, 4), Cell::CELL_STEP);
    EXPECT_EQ(full->getCellPoint(), eng::Vec2(1, 2));
    EXPECT_EQ(full->getSize(), eng::Size(3, 4));
    EXPECT_EQ(full->getType(), Cell::CELL_STEP);
}

TEST(CellTest, TypeFromObjectName) {
    // Names outside the known set are not an error: "anything" becomes CELL_CHASE_JUMP.
    const std::pair<const char*, Cell::CellType> cases[] = {
        {"dimian", Cell::CELL_GROUND}, {"jump1", Cell::CELL_STEP},      {"fei", Cell::CELL_CHASE_FLY},
        {"shengli", Cell::CELL_VICTORY}, {"qiao", Cell::CELL_BRIDGE},   {"anything", Cell::CELL_CHASE_JUMP},
        {"", Cell::CELL_CHASE_JUMP},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(Cell::typeForName(name), type) << name;
}

TEST(XSCellTest, MarkerRectIsAlwaysCentredAndTypesFollowNames) {
    eng::RefPtr<XSCell> marker = XSCell::create(eng::Vec2(100, 50), eng::Size(40, 30), XSCell::XS_FEI);
    // With a zero origin the rectangle is built around the stored point itself, here 100 - 20 = 80
    // and 50 - 15 = 35.
    EXPECT_EQ(marker->getRect(eng::Vec2()), eng::Rect(80, 35, 40, 30));
    EXPECT_FALSE(marker->getCollider());

    // Unlike cells, markers have a type of their own for a name they don't know. The numbered
    // names must match in full, as "jump" and "jump2" give different types.
    const std::pair<const char*, XSCell::XSCellType> cases[] = {
        {"jump", XSCell::XS_JUMP}, {"jump2", XSCell::XS_JUMP2}, {"fei", XSCell::XS_FEI},
        {"fei1", XSCell::XS_FEI1}, {"dj", XSCell::XS_DJ},       {"jn", XSCell::XS_JN},
        {"other", XSCell::XS_UNKNOWN},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(XSCell::typeForName(name), type) << name;
}

}  // namespace
