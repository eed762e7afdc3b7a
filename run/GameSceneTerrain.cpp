// The hero against the terrain of one segment: landing and falling, walls, stones from below.
#include "actors/BaseEnemy.h"
#include "actors/BaseHero.h"
#include "actors/EnemyKinds.h"
#include "app/GameGlobal.h"
#include "rules/HeroStates.h"
#include "run/GameScene.h"

using RunRules::kLandingWindow;
using RunRules::kStoneStrip;

// Scans until one cell settles the hero's footing: Above and Caught end the scan, Beside and Below
// go on. The fall set for a cell he is beside is therefore provisional, and a later Caught cell
// replaces it with running. A segment without cells leaves his state as it was.
void GameScene::colliderCell(MyTiledMap* segment) {
    if (!hero) return;
    GameGlobal* global = GameGlobal::getInstance();
    const eng::Size s = hero->getSize(kHeroSize, kHeroSize);
    const float bottom = hero->getPositionY() - s.height / 2;
    const bool jumping = hero->isJump1_jump2_jump3();
    for (Cell* cell : segment->getCells()) {
        if (hero->getAddSpeed()) {
            hero->setCurrentState(BaseHero::JUMP3);  // a dashing hero flies over everything
            return;
        }
        const Cell::CellType type = cell->getType();
        // A bridge carries the hero only while the segment's getFQiao() is true; otherwise it is
        // skipped like any cell that is no floor.
        const bool floor = type == Cell::CELL_GROUND || type == Cell::CELL_STEP ||
                           (type == Cell::CELL_BRIDGE && segment->getFQiao());
        if (!floor) continue;
        const eng::Vec2 p = cell->getCurrentPoint(segment->getPosition());
        const eng::Size c = cell->getSize();
        const float top = p.y + c.height;
        switch (Landing::footing(p.x, p.x + c.width, p.y, top, hero->getPositionX(), s.width / 2, bottom, kLandingWindow)) {
            case Landing::Footing::Beside:
                if (!jumping) hero->setCurrentState(BaseHero::JIANGLUO);
                continue;
            case Landing::Footing::Above:
                if (!jumping) hero->setCurrentState(BaseHero::JIANGLUO);
                return;
            case Landing::Footing::Caught: {
                // A hero in a jump is not set down, even within the landing window.
                if (jumping) return;
                HeroStates::Body body{hero->getPositionY(), global->getHeroFallSpeed(), global->getHeroJumpCount()};
                // land() works on this local copy, and y is the only value taken back from it
                // here.
                HeroStates::land(body, top, s.height);
                hero->setPositionY(body.y);
                hero->setCurrentState(hero->getIsJiNeng() ? BaseHero::JINENG : BaseHero::RUN);
                global->setmoguSpeed(0);
                return;
            }
            case Landing::Footing::Below: continue;
        }
    }
}

// Each miss clears the flag, so the scan has to stop at the first blocking cell: for a miss, a hit
// and a miss it goes false, then true, and the third cell is never reached to clear it. A dashing
// or grown hero who touches a cell leaves the flag unchanged.
void GameScene::collderCellRight(MyTiledMap* segment) {
    if (!hero) return;
    const eng::Rect front = hero->getRightRect(kHeroSize, kHeroSize);
    for (Cell* cell : segment->getCells()) {
        if (cell->getType() != Cell::CELL_STEP && cell->getType() != Cell::CELL_ENEMY) continue;
        if (!cell->getRect(segment->getPosition()).intersectsRect(front)) {
            hero->setRightColliderCell(false);
            continue;
        }
        if (hero->getAddSpeed() || hero->getBianDa()) continue;
        hero->setRightColliderCell(true);
        GameGlobal::getInstance()->setmoguSpeed(0);
        return;
    }
}

void GameScene::collderCellTop(MyTiledMap* segment) {
    if (!hero) return;
    GameGlobal* global = GameGlobal::getInstance();
    const eng::Rect head = hero->getTopRect(kHeroTopSize, kHeroTopSize);
    for (BaseEnemy* enemy : segment->getEnemies()) {
        if (!enemyKind(enemy->getType()).breaksFromBelow || enemy->getCollider()) continue;
        const eng::Vec2 c = enemy->convertToWorldSpace(enemy->getAnchorPointInPoints());
        const eng::Size size = enemy->getSize();
        // A band along the stone's bottom edge. Subtracting half the size takes the anchor to be
        // the centre: a centre at y = 200 and a height of 60 start it at 170.
        const eng::Rect strip(c.x - size.width / 2, c.y - size.height / 2, size.width, kStoneStrip);
        if (!strip.intersectsRect(head)) continue;
        enemy->setCollider(true);
        enemy->dest();
        // The stone breaks either way; a dashing or grown hero just keeps his speed. The loop goes
        // on afterwards, and a second stone in the same pass starts from the fall speed the first
        // one left.
        if (!hero->getAddSpeed() && !hero->getBianDa()) {
            global->setmoguSpeed(0);
            HeroStates::Body body{hero->getPositionY(), global->getHeroFallSpeed(), global->getHeroJumpCount()};
            HeroStates::headButt(body);
            global->setHeroFallSpeed(body.vy);
        }
    }
}
