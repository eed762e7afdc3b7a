// The chaser against the terrain it stands in, the marks that make it jump, the props it eats
// or slips on, and the water bucket flying at it.
#include "actors/BaseChase.h"
#include "actors/BaseProp.h"
#include "rules/Landing.h"
#include "run/GameScene.h"
#include "ui/run/InfiniteLayer.h"

namespace {

// Special states change differently when the chaser falls or lands.
int fallingState(int state) {
    // Together with landingState this forms pairs: YANG falls as YANG_LUODI and lands as YANG
    // again, and SHUITONG1 does the same with LUODI. Repeated calls change nothing further, which
    // matters because the terrain pass may call this for several cells in one frame. The remaining
    // states aren't kept: they fall as JIANGLUO and land as RUN.
    switch (state) {
        case BaseChase::CHASE_YANG: return BaseChase::CHASE_YANG_LUODI;
        case BaseChase::CHASE_YANG_LUODI: return state;
        case BaseChase::CHASE_LUODI:
        case BaseChase::CHASE_SHUITONG1: return BaseChase::CHASE_LUODI;
        default: return BaseChase::CHASE_JIANGLUO;
    }
}

int landingState(int state) {
    switch (state) {
        case BaseChase::CHASE_YANG: return state;
        case BaseChase::CHASE_YANG_LUODI: return BaseChase::CHASE_YANG;
        case BaseChase::CHASE_LUODI:
        case BaseChase::CHASE_SHUITONG1: return BaseChase::CHASE_SHUITONG1;
        default: return BaseChase::CHASE_RUN;
    }
}

/// A dropped trap acts only while it is shown: once it has hit, it is hidden and stays inert.
bool trapHits(eng::Node* trap, const eng::Rect& chaser) {
    // The traps are children of the run layer, so their bounding boxes share the chaser's
    // coordinates and need no segment offset.
    return trap && trap->isVisible() && trap->getBoundingBox().intersectsRect(chaser);
}
}  // namespace

void GameScene::chase_collider(MyTiledMap* segment) {
    // Terrain goes first: it may set RUN on landing, and a jump mark touched in the same frame
    // must be able to replace that with a jump.
    chase_collider_cell(segment);
    chase_collider_cellZhangAi(segment);
}

// Finds the ground under the chaser, cell by cell. While it jumps, neither state nor height is
// changed here, whichever footing comes up.
void GameScene::chase_collider_cell(MyTiledMap* segment) {
    const eng::Size cs = chaser->getSize();
    const float bottom = chaser->getPositionY() - cs.height / 2;
    for (Cell* cell : segment->getCells()) {
        if (cell->getType() != Cell::CELL_GROUND) continue;
        const eng::Vec2 p = cell->getCurrentPoint(segment->getPosition());
        const eng::Size c = cell->getSize();
        const bool jumping = chaser->isJump();
        const float top = p.y + c.height;
        switch (Landing::footing(p.x, p.x + c.width, p.y, top, chaser->getPositionX(), cs.width / 2, bottom,
                                 RunRules::kChaserLandingWindow)) {
            case Landing::Footing::Beside:
                if (jumping) return;
                // Only provisional, since a later cell may still hold the chaser. A running chaser
                // beside the first cell turns to JIANGLUO, and when the second cell catches it,
                // landingState turns that back to RUN.
                chaser->setCurrentState(fallingState(chaser->getCurrentState()));
                continue;
            case Landing::Footing::Above:
                if (!jumping) chaser->setCurrentState(fallingState(chaser->getCurrentState()));
                return;
            case Landing::Footing::Caught:
                if (jumping) return;
                // The height is set to rest on the cell's top, so the part of a fall that went
                // past the edge within the landing window is taken back.
                chaser->setPositionY(Landing::restingY(top, cs.height));
                chaser->setCurrentState(landingState(chaser->getCurrentState()));
                return;
            case Landing::Footing::Below: continue;
        }
    }
}

void GameScene::chase_collider_cellZhangAi(MyTiledMap* segment) {
    const int state = chaser->getCurrentState();
    // In these three states jump marks are ignored, so the chaser isn't pulled out of them by a
    // step it touches.
    if (state == BaseChase::CHASE_SHUITONG1 || state == BaseChase::CHASE_YANG ||
        state == BaseChase::CHASE_YANG_LUODI) {
        return;
    }
    const eng::Rect body = chaser->getRect();
    // The loop doesn't stop at the first hit: if the body touches several marks, the last one in
    // the list decides the state.
    for (Cell* cell : segment->getCells()) {
        const Cell::CellType authored = cell->getYuanType();
        if (authored == Cell::CELL_GROUND || authored == Cell::CELL_ENEMY) continue;
        if (!body.intersectsRect(cell->getRect(segment->getPosition()))) continue;
        if (authored == Cell::CELL_STEP || authored == Cell::CELL_CHASE_JUMP) {
            chaser->setCurrentState(BaseChase::CHASE_JUMP1);
        } else if (authored == Cell::CELL_CHASE_FLY) {
            chaser->setCurrentState(BaseChase::CHASE_JUMP3);
            chaser->call_JiangLuo();
        }
    }
}

void GameScene::chase_colliderProp(MyTiledMap* segment) {
    // A segment without props ends the pass before the dropped traps are looked at.
    if (!segment || !chaser || segment->getProps().empty()) return;
    const eng::Rect body = chaser->getRect();
    // The banana has priority. If both traps touch the chaser, only the banana is used up and the
    // burr stays shown for a later call.
    if (eng::Node* banana = getChildByTag(InfiniteLayer::kBananaTag); trapHits(banana, body)) {
        banana->setVisible(false);
        chaser->setCurrentState(BaseChase::CHASE_XIANGJIAO);
    } else if (eng::Node* burr = getChildByTag(InfiniteLayer::kBurrTag); trapHits(burr, body)) {
        burr->setVisible(false);
        chaser->setCurrentState(BaseChase::CHASE_CANGER);
    }

    // Props whose point lies more than a body width behind are skipped without a rectangle test.
    // At x 300 and width 100, one at 190 is passed over.
    const float behind = chaser->getPositionX() - chaser->getSize().width;
    for (BaseProp* prop : segment->getProps()) {
        if (prop->getCurrentPoint(segment).x < behind) continue;
        if (!prop->getRect(segment).intersectsRect(body)) continue;
        const BaseProp::PropType type = prop->getType();
        if (type == BaseProp::XIANGJIAO || type == BaseProp::CANGER) {
            if (!prop->getCollider()) continue;  // still lying where the map put it
            prop->setVisible(false);
            chaser->setCurrentState(type == BaseProp::XIANGJIAO ? BaseChase::CHASE_XIANGJIAO
                                                                : BaseChase::CHASE_CANGER);
        } else {
            // Other props are eaten without any effect on the chaser's state; they are flagged and
            // hidden.
            prop->setCollider(true);
            prop->setVisible(false);
        }
    }
}

void GameScene::zhuizhuzhe(float) {
    // The step ends its own timer, either here when there is nothing to chase with or after a hit,
    // so the name must match the one it was scheduled under.
    if (!bucketProp || !chaser) {
        unschedule("zhuizhuzhe");
        return;
    }
    // The target is read anew at each step, so the bucket follows a chaser that runs or jumps. On
    // a hit SHUITONG1 is set, which also switches off the jump marks above.
    bucketProp->shuitongMove(chaser->getPosition());
    if (bucketProp->getBoundingBox().intersectsRect(chaser->getRect())) {
        bucketProp->setVisible(false);
        unschedule("zhuizhuzhe");
        chaser->setCurrentState(BaseChase::CHASE_SHUITONG1);
    }
}
