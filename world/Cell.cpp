/*
 * Builds terrain rectangles and turns a stored point and size into a collision rectangle. The
 * factories with arguments start from the empty cell and fill it through the setters. None of them
 * touches the yuan type, which stays at ground until a caller sets it. getRect adds the segment's
 * origin through getCurrentPoint, then centres the rectangle on the result.
 */
#include "world/Cell.h"

namespace {
constexpr float kEnemyWallWidth = 20.0f;  // units: width of the wall strip of an enemy body
}

Cell* Cell::create() {
    auto* cell = new Cell();
    cell->autorelease();
    return cell;
}

Cell* Cell::create(const eng::Vec2& point, const eng::Size& size) {
    Cell* cell = create();
    cell->setCell(point, size);
    return cell;
}

Cell* Cell::create(float x, float y, float width, float height) {
    Cell* cell = create();
    cell->setCell(x, y, width, height);
    return cell;
}

Cell* Cell::create(CellType type) {
    Cell* cell = create();
    cell->setType(type);
    return cell;
}

Cell* Cell::create(const eng::Vec2& point, const eng::Size& size, CellType type) {
    Cell* cell = create(point, size);
    cell->setType(type);
    return cell;
}

Cell* Cell::create(float x, float y, float width, float height, CellType type) {
    Cell* cell = create(x, y, width, height);
    cell->setType(type);
    return cell;
}

// The match is exact and case-sensitive. No name yields CELL_ENEMY or CELL_CLEARED, so a caller
// has to set those types itself.
Cell::CellType Cell::typeForName(const std::string& name) {
    if (name == "dimian") return CELL_GROUND;
    if (name == "jump1") return CELL_STEP;
    if (name == "fei") return CELL_CHASE_FLY;
    if (name == "shengli") return CELL_VICTORY;
    if (name == "qiao") return CELL_BRIDGE;
    return CELL_CHASE_JUMP;
}

void Cell::setCell(float x, float y, float width, float height) {
    setCell(eng::Vec2(x, y), eng::Size(width, height));
}

void Cell::setCell(const eng::Vec2& point, const eng::Size& size) {
    setCellPoint(point);
    setSize(size);
}

eng::Vec2 Cell::getCurrentPoint(const eng::Vec2& origin) const {
    return origin + getCellPoint();
}

eng::Rect Cell::getRect(const eng::Vec2& origin) const {
    const eng::Vec2 p = getCurrentPoint(origin);
    const eng::Size& s = getSize();
    if (getType() == CELL_ENEMY) {
        // The strip straddles the left face: a 60-wide body centred at x 100 has that face at 70,
        // so its strip runs from 60 to 80.
        return eng::Rect(p.x - s.width / 2 - kEnemyWallWidth / 2, p.y - s.height / 2, kEnemyWallWidth, s.height);
    }
    return eng::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}
