/*
 * Turns a loaded segment into plain boxes, so that the later checks run on numbers and not on live
 * game objects. buildModel reads cells, enemies and props once, with the segment at the origin,
 * and keeps each list in the segment's own order. The searches, the terrain samples and the seam
 * test then ask surfaceAt for the ground over a single x.
 */
#include "world/LevelCheckModel.h"

#include <algorithm>
#include <cstdio>

#include "actors/BaseEnemy.h"
#include "actors/BaseProp.h"
#include "actors/EnemyKinds.h"
#include "world/MyTiledMap.h"

namespace levelcheck {
namespace {
constexpr float kBirdMargin = 16;  // units around a bird: its timers may run a frame or two apart
}  // namespace

bool overlaps(const eng::Rect& a, const eng::Rect& b) { return a.intersectsRect(b); }

// Needs more than one unit of overlap on both axes: a right edge at 100 is not inside a box that
// starts at 99.5, since 100 is not above 100.5.
bool overlapsInside(const eng::Rect& a, const eng::Rect& b) {
    return a.getMaxX() > b.getMinX() + 1 && b.getMaxX() > a.getMinX() + 1 && a.getMaxY() > b.getMinY() + 1 &&
           b.getMaxY() > a.getMinY() + 1;
}

std::string place(const char* what, float x) {
    char text[160];
    std::snprintf(text, sizeof text, "%s at x %.0f", what, x);
    return text;
}

Model buildModel(MyTiledMap* segment, const std::string& file) {
    Model m;
    m.file = file;
    m.width = segment->getContentSize().width;
    const eng::Vec2 origin(0, 0);  // the segment itself sits at the origin
    for (Cell* cell : segment->getCells()) {
        CellBox box;
        box.type = cell->getYuanType();
        const eng::Vec2 p = cell->getCellPoint();
        box.floor = eng::Rect(p.x, p.y, cell->getSize().width, cell->getSize().height);
        box.wall = cell->getRect(origin);
        m.cells.push_back(box);
    }
    for (BaseEnemy* enemy : segment->getEnemies()) {
        EnemyBox box;
        box.type = enemy->getType();
        box.pos = enemy->getPosition();
        box.body = enemy->getRect(origin);
        box.top = enemy->getRectTop(origin);
        const eng::Size s = enemy->getSize();
        // pos is the centre: at (300, 200) with a size of 60 by 40 the strip starts at (270, 180).
        box.under = eng::Rect(box.pos.x - s.width / 2, box.pos.y - s.height / 2, s.width, kStoneStrip);
        const EnemyMotion& motion = enemyKind(box.type).motion;
        // A hopping kind makes its whole column unsafe.
        if (motion.kind == EnemyMotion::Hop) box.body.size.height += motion.amount;
        // Runs before the box is pushed, so size() is the index this enemy is about to get.
        if (motion.kind == EnemyMotion::Hover || motion.kind == EnemyMotion::Crawl)
            m.movers.push_back(int(m.enemies.size()));
        // Adds 16 on each side and 4 above and below: x 100 to 140 becomes 84 to 156.
        if (motion.kind == EnemyMotion::Hover) {
            box.body = eng::Rect(box.body.getMinX() - kBirdMargin, box.body.getMinY() - kBirdMargin / 4,
                                 box.body.size.width + 2 * kBirdMargin, box.body.size.height + kBirdMargin / 2);
        }
        m.enemies.push_back(box);
    }
    // Coin, other, coin, other gives the bits -1, 0, -1, 1.
    int bit = 0;
    for (BaseProp* prop : segment->getProps()) {
        PropBox box;
        box.coin = prop->getYuanType() == BaseProp::XINGXING;
        box.rect = prop->getRect(segment);
        box.pos = prop->getCurrentPoint(segment);
        m.props.push_back(box);
        m.propBit.push_back(box.coin ? -1 : bit++);
    }
    return m;
}

// Right edges are exclusive: at x 100, between cells 0 to 100 and 100 to 200, only the second
// counts. Bridges are left out.
float surfaceAt(const Model& m, float x) {
    float top = -1;
    for (const CellBox& c : m.cells) {
        if (c.type != Cell::CELL_GROUND && c.type != Cell::CELL_STEP) continue;
        if (x >= c.floor.getMinX() && x < c.floor.getMaxX()) top = std::max(top, c.floor.getMaxY());
    }
    return top;
}

}  // namespace levelcheck
