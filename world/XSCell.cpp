/*
 * Builds marker rectangles and works out where they lie for a given origin. The other factories
 * start from the plain create() and fill the marker through its setters, so one made without a
 * type stays XS_UNKNOWN. Positions are stored relative to an origin that the caller passes with
 * each query, so moving that origin needs no update here.
 */
#include "world/XSCell.h"

XSCell* XSCell::create() {
    auto* cell = new XSCell();
    cell->autorelease();
    return cell;
}

XSCell* XSCell::create(const eng::Vec2& point, const eng::Size& size) {
    XSCell* cell = create();
    cell->setXSCell(point, size);
    return cell;
}

XSCell* XSCell::create(float x, float y, float width, float height) {
    XSCell* cell = create();
    cell->setXSCell(x, y, width, height);
    return cell;
}

XSCell* XSCell::create(XSCellType type) {
    XSCell* cell = create();
    cell->setType(type);
    return cell;
}

XSCell* XSCell::create(const eng::Vec2& point, const eng::Size& size, XSCellType type) {
    XSCell* cell = create(point, size);
    cell->setType(type);
    return cell;
}

XSCell* XSCell::create(float x, float y, float width, float height, XSCellType type) {
    XSCell* cell = create(x, y, width, height);
    cell->setType(type);
    return cell;
}

// Matching is exact and case-sensitive, so "jump2" is never taken for "jump".
XSCell::XSCellType XSCell::typeForName(const std::string& name) {
    if (name == "jump") return XS_JUMP;
    if (name == "jump2") return XS_JUMP2;
    if (name == "fei") return XS_FEI;
    if (name == "fei1") return XS_FEI1;
    if (name == "dj") return XS_DJ;
    if (name == "jn") return XS_JN;
    return XS_UNKNOWN;
}

void XSCell::setXSCell(float x, float y, float width, float height) {
    setXSCell(eng::Vec2(x, y), eng::Size(width, height));
}

void XSCell::setXSCell(const eng::Vec2& point, const eng::Size& size) {
    setXSCellPoint(point);
    setSize(size);
}

eng::Vec2 XSCell::getCurrentPoint(const eng::Vec2& origin) const {
    return origin + getXSCellPoint();
}

eng::Rect XSCell::getRect(const eng::Vec2& origin) const {
    const eng::Vec2 p = getCurrentPoint(origin);
    const eng::Size& s = getSize();
    // The stored point is the centre: point (100, 50), size 40 x 20 and origin (10, 0) give a
    // rectangle from (90, 40).
    return eng::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}
