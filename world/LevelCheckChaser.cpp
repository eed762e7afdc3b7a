/*
 * Drives a real chaser across one segment, frame by frame, and returns the first thing that stops
 * it, or an empty string once it is through. Each frame scrolls the chaser, settles it on the
 * ground cells, lets the marks it touches change its state, and only then runs its own update
 * through qhState. The checks for pits, blocks and enemies follow that update, so they judge the
 * position the chaser really ends the frame in.
 */
#include "world/LevelCheckChaser.h"

#include "actors/BaseChase.h"
#include "actors/ChaseFactory.h"
#include "app/GameGlobal.h"
#include "engine/base/Ref.h"
#include "rules/Landing.h"
#include "world/Cell.h"

namespace levelcheck {
namespace {
constexpr int kChaserFallDelayFrames = stepsIn(kChaserFallDelay);
}  // namespace

std::string followChaser(const Model& m, float speed) {
    BaseChase* chaser = ChaseFactory::create(BaseChase::TUFEI);
    if (!chaser) return "the chaser cannot be created (armature data missing)";
    eng::RefPtr<BaseChase> hold(chaser);
    GameGlobal& g = *GameGlobal::getInstance();
    const eng::Size size = chaser->getSize();
    const float ground = surfaceAt(m, 0);
    float cx = 1;
    // Over a pit surfaceAt gives -1, and the chaser then starts with its feet at height 0.
    chaser->setPosition(cx, (ground < 0 ? 0 : ground) + size.height / 2);
    chaser->setCurrentState(BaseChase::CHASE_RUN);
    chaser->setSpeedX(g.chaseSpeedX);
    int fallAt = -1;
    // The frames the scroll alone needs to cross the segment, plus 600 to spare, so a chaser that
    // makes no headway still ends the loop. The speed must be above zero because it divides here.
    const int maxFrames = int(m.width / (speed * kFrame)) + 600;
    for (int frame = 0; frame < maxFrames; ++frame) {
        cx += speed * kFrame;
        chaser->setPositionX(cx);
        const float y = chaser->getPositionY();
        const float bottom = y - size.height / 2;
        // Read once, before the passes change the state: a jump started by a mark below suspends
        // the landing rules only from the next frame.
        const bool jumping = chaser->isJump();
        // Ground: the first decisive ground cell ends the pass.
        for (const CellBox& c : m.cells) {
            if (c.type != Cell::CELL_GROUND) continue;
            const Landing::Footing f = Landing::footing(c.floor.getMinX(), c.floor.getMaxX(), c.floor.getMinY(),
                                                        c.floor.getMaxY(), cx, size.width / 2, bottom,
                                                        kChaserLandingWindow);
            if (f == Landing::Footing::Beside) {
                if (jumping) break;
                // Provisional: a later cell of this pass that catches the chaser sets it running
                // again before qhState acts.
                chaser->setCurrentState(BaseChase::CHASE_JIANGLUO);
                continue;
            }
            if (f == Landing::Footing::Above) {
                if (!jumping) chaser->setCurrentState(BaseChase::CHASE_JIANGLUO);
                break;
            }
            if (f == Landing::Footing::Caught) {
                if (!jumping) {
                    // Feet at 80 under a top at 100 are lifted 20 units; under a top at 110 the
                    // lift would be 30, more than kMaxSink, and counts as hitting a step.
                    if (c.floor.getMaxY() - bottom > kMaxSink) return place("the chaser runs into a step", c.floor.getMinX());
                    chaser->setPositionY(Landing::restingY(c.floor.getMaxY(), size.height));
                    chaser->setCurrentState(BaseChase::CHASE_RUN);
                }
                break;
            }
        }
        // Marks.
        const eng::Rect box = chaser->getRect();
        for (const CellBox& c : m.cells) {
            if (c.type == Cell::CELL_GROUND || c.type == Cell::CELL_ENEMY) continue;
            if (!overlaps(box, c.wall)) continue;
            if (c.type == Cell::CELL_STEP || c.type == Cell::CELL_CHASE_JUMP) {
                chaser->setCurrentState(BaseChase::CHASE_JUMP1);
            } else if (c.type == Cell::CELL_CHASE_FLY) {
                chaser->setCurrentState(BaseChase::CHASE_JUMP3);
                // A pending fall is not postponed while the mark is still touched: with a delay of
                // 30 frames, a touch in frame 100 brings the fall in frame 130.
                if (fallAt < 0) fallAt = frame + kChaserFallDelayFrames;
            }
        }
        // Placed after the marks so that the fall wins over a jump set again in this same frame.
        if (frame == fallAt) {
            chaser->setCurrentState(BaseChase::CHASE_JIANGLUO);
            fallAt = -1;
        }
        const float before = cx;
        chaser->qhState();
        cx = chaser->getPositionX();
        if (chaser->getPositionY() < kChaserBottomLimit || chaser->getPositionX() < 0)
            return place("the chaser falls into a pit", before);
        const eng::Rect now = chaser->getRect();
        for (const CellBox& c : m.cells) {
            const bool solid = c.type == Cell::CELL_STEP || c.type == Cell::CELL_ENEMY;
            if (!solid) continue;
            // A block is drawn from its point up and right; an enemy's body is centred on its point.
            const eng::Rect drawn = c.type == Cell::CELL_STEP
                                        ? c.floor
                                        : eng::Rect(c.floor.getMinX() - c.floor.size.width / 2,
                                                    c.floor.getMinY() - c.floor.size.height / 2, c.floor.size.width,
                                                    c.floor.size.height);
            if (overlapsInside(now, drawn))
                return place(c.type == Cell::CELL_STEP ? "the chaser runs into a block" : "the chaser runs into an enemy",
                             drawn.getMinX());
        }
        if (cx >= m.width + size.width / 2) return "";
    }
    return place("the chaser does not get through", cx);
}

}  // namespace levelcheck
