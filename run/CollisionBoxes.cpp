/*
 * Each frame, draw walks the run's ring of segments and outlines what it finds there, then adds
 * the hero and the chaser on top. Positions are read fresh from the run at each draw, so nothing
 * is cached and the boxes follow the scroll. Cells and enemies are placed by passing the segment's
 * position, props by passing the segment itself. All drawing goes through outline, and cell
 * colours come from colourOf.
 */
#include "run/CollisionBoxes.h"

#include "actors/BaseChase.h"
#include "actors/BaseEnemy.h"
#include "actors/BaseHero.h"
#include "actors/BaseProp.h"
#include "engine/render/Renderer.h"
#include "run/GameScene.h"

namespace {
constexpr float kLine = 2;  // outline thickness, design units

// Both chaser marks share one orange, and a cell type without its own case comes out grey instead
// of vanishing.
eng::Color4B colourOf(Cell::CellType type) {
    switch (type) {
        case Cell::CELL_GROUND: return {40, 200, 40, 255};
        case Cell::CELL_STEP: return {30, 120, 255, 255};
        case Cell::CELL_ENEMY: return {255, 60, 60, 255};
        case Cell::CELL_CHASE_FLY:
        case Cell::CELL_CHASE_JUMP: return {255, 150, 0, 255};
        case Cell::CELL_BRIDGE: return {160, 90, 30, 255};
        case Cell::CELL_VICTORY: return {255, 255, 255, 255};
        default: return {128, 128, 128, 255};
    }
}

// The four bars lie inside the rectangle, so the outer edge of the outline is the exact edge of
// the box. For a box from (10, 20) sized 50 by 30, the upper bar covers y 48 to 50 and the right
// bar x 58 to 60.
void outline(eng::Renderer& renderer, const eng::AffineTransform& t, const eng::Rect& r, eng::Color4B c) {
    renderer.drawSolidRect(t, eng::Rect(r.getMinX(), r.getMinY(), r.size.width, kLine), c);
    renderer.drawSolidRect(t, eng::Rect(r.getMinX(), r.getMaxY() - kLine, r.size.width, kLine), c);
    renderer.drawSolidRect(t, eng::Rect(r.getMinX(), r.getMinY(), kLine, r.size.height), c);
    renderer.drawSolidRect(t, eng::Rect(r.getMaxX() - kLine, r.getMinY(), kLine, r.size.height), c);
}
}  // namespace

CollisionBoxes* CollisionBoxes::create(GameScene* run) { return eng::createAutoreleased<CollisionBoxes>(run); }

bool CollisionBoxes::init(GameScene* run) {
    if (!Node::init()) return false;
    // draw uses this pointer unchecked, so the run passed in must not be null and must outlive the
    // node.
    run_ = run;
    return true;
}

void CollisionBoxes::draw(eng::Renderer& renderer, const eng::AffineTransform& transform, uint8_t) {
    // This node sits at the run layer's origin, so run-layer rectangles draw as they are.
    for (const MyTiledMap* segment : run_->getSegments()) {
        const eng::Vec2 origin = segment->getPosition();
        for (const Cell* cell : segment->getCells()) {
            // The floor box (from the cell point up and right) and, for walls, the wall box.
            const eng::Vec2 p = cell->getCurrentPoint(origin);
            outline(renderer, transform, eng::Rect(p, cell->getSize()), colourOf(cell->getType()));
            // The wall box has the same magenta as the hero's front box below.
            if (cell->getType() == Cell::CELL_STEP || cell->getType() == Cell::CELL_ENEMY) {
                outline(renderer, transform, cell->getRect(origin), {255, 0, 255, 255});
            }
        }
        for (const BaseProp* prop : segment->getProps()) {
            if (prop->isVisible()) outline(renderer, transform, prop->getRect(segment), {255, 230, 0, 255});
        }
        for (const BaseEnemy* enemy : segment->getEnemies()) {
            // An enemy whose collider flag is set gets no boxes, neither body nor top.
            if (enemy->getCollider()) continue;
            outline(renderer, transform, enemy->getRect(origin), {255, 60, 60, 255});
            outline(renderer, transform, enemy->getRectTop(origin), {255, 160, 160, 255});
        }
    }
    if (const BaseHero* hero = run_->getHero()) {
        const float s = GameScene::kHeroSize;
        outline(renderer, transform, hero->getRect(s, s), {0, 255, 255, 255});
        outline(renderer, transform, hero->getButtomRect(s, s), {0, 160, 255, 255});
        outline(renderer, transform, hero->getRightRect(s, s), {255, 0, 255, 255});
        outline(renderer, transform, hero->getTopRect(GameScene::kHeroTopSize, GameScene::kHeroTopSize),
                {200, 255, 200, 255});
    }
    if (const BaseChase* chaser = run_->getChaser()) outline(renderer, transform, chaser->getRect(), {255, 120, 0, 255});
}
