/*
 * Moves a simulated hero through one segment frame by frame and reports whether it is stopped. The
 * caller applies an input with applyInput and then calls step, which moves the hero and the
 * enemies and runs the collision passes in a fixed order; a pass that ends the run records its
 * reason through fail, and blocker puts it into words. The changing state lives in the Node, while
 * the probe hero only supplies rectangles and must be placed by heroRect before they are read.
 */
#include "world/LevelCheckHero.h"

#include <algorithm>
#include <cstdio>

#include "actors/BaseEnemy.h"
#include "actors/BaseHero.h"
#include "actors/EnemyKinds.h"
#include "rules/HeroStates.h"
#include "world/Cell.h"

namespace levelcheck {
namespace {

const float kFlightCeiling = HeroMotion::flightCeiling(kScreenHeight, kHeroSize);
constexpr int kThrowFrames = 16;  // pick-up to the throw's release frame event (the armature's timing)
constexpr int kBirdHoverFrames = stepsIn(kBirdHoverSeconds);
constexpr int kBirdFlyFrames = stepsIn(kBirdFlightSeconds);
constexpr float kBirdFlyDistance = kBirdFlightScreens * kScreenWidth;
constexpr float kBirdWakeLeft = kScreenWidth - kBirdWakeBand;

/// The shared state machine's state of the hero's state number.
HeroStates::State stateOf(int heroState) {
    // Any other number, the throw's DAOJU included, becomes Still; heroUpdate handles the throw
    // before it gets here.
    switch (heroState) {
        case BaseHero::JUMP1:
        case BaseHero::JUMP2: return HeroStates::State::Rising;
        case BaseHero::JUMP3: return HeroStates::State::Flying;
        case BaseHero::RUN: return HeroStates::State::Running;
        case BaseHero::JIANGLUO: return HeroStates::State::Falling;
        default: return HeroStates::State::Still;
    }
}

}  // namespace

// Sets how deep the hero may sit in terrain. A start place already inside a floor raises the
// limit, or the first step would fail: with the hero's bottom at 100 and a top at 110 under its
// rear half, the limit becomes at least 11.
void CheckedHero::startAt(const Node& start) {
    allowedSink_ = kMaxSink;
    for (const CellBox& c : m_.cells) {
        if (c.type != Cell::CELL_GROUND && c.type != Cell::CELL_STEP) continue;
        if (c.floor.getMinX() < start.hx && c.floor.getMaxX() > start.hx - kHeroSize / 2)
            allowedSink_ = std::max(allowedSink_, c.floor.getMaxY() - (start.y - kHeroSize / 2) + 1);
    }
}

std::string CheckedHero::blocker() const {
    char text[200];
    std::snprintf(text, sizeof text, "furthest x %.0f, then %s", furthest_, reason_.c_str());
    return text;
}

eng::Rect CheckedHero::heroRect(const Node& n) const {
    // This moves the shared probe, and the wall, feet and head rectangles read later in the step
    // depend on that position.
    probe_->setPosition(n.hx, n.y);
    return probe_->getRect(kHeroSize, kHeroSize);
}

bool CheckedHero::applyInput(Node& s, HeroAction a) const {
    if (s.throwLeft > 0 && a != kNone) return false;  // a throw ignores the buttons' states
    switch (a) {
        case kNone: return true;
        case kJump:
            if (s.holding || s.jumps < 1) return false;
            s.boost = 0;
            // The jumps field counts those left: 2 gives the first jump and leaves 1, and 1 gives
            // the second and leaves 0.
            s.cur = s.jumps == 2 ? BaseHero::JUMP1 : BaseHero::JUMP2;
            s.jumps = int8_t(s.jumps - 1);
            return true;
        case kFly:
            if (!allowFlight_ || s.holding || s.stamina < kFlyMinimum) return false;
            s.boost = 0;
            s.stamina = HeroMotion::staminaAfterPress(s.stamina);
            s.cur = BaseHero::JUMP3;
            s.holding = true;
            return true;
        case kRelease:
            if (!s.holding) return false;
            s.boost = 0;
            s.holding = false;
            s.cur = BaseHero::JIANGLUO;
            return true;
    }
    return false;
}

void CheckedHero::fail(const Node& s, const std::string& why) {
    // Only a failure at least as far along as the furthest one replaces the reason; at equal x the
    // later one wins.
    if (s.hx >= furthest_) {
        furthest_ = s.hx;
        reason_ = why;
    }
}

void CheckedHero::heroUpdate(Node& s) const {
    const float walk = HeroMotion::driftStep(s.sx < kHeroScreenX, p_.gravity);
    // The drift goes into both the screen and the segment position, so the difference between
    // them, which moveEnemies uses to place enemies on the screen, is unchanged by it.
    s.sx += walk;
    s.hx += walk;
    // While the throw lasts, height and vertical speed are left alone, so the hero hangs. Setting
    // pre to DAOJU makes the fall that follows count as a newly entered state.
    if (s.throwLeft > 0) {
        s.pre = BaseHero::DAOJU;
        if (--s.throwLeft == 0) s.cur = BaseHero::JIANGLUO;
        return;
    }
    // Compares the hero's own state numbers, not the shared states: a second jump pressed during
    // the first is Rising both times and must still count as an entry.
    const bool entry = s.cur != s.pre;
    if (entry) s.pre = s.cur;
    HeroStates::Body b{s.y, s.vy, s.jumps};
    const HeroStates::State state = stateOf(s.cur);
    const HeroStates::State next = HeroStates::step(state, entry, b, {p_.gravity, kFlightCeiling, false, false});
    s.y = b.y;
    s.vy = b.vy;
    s.jumps = int8_t(b.jumps);
    // Only a change to falling is taken from the state machine; the return to running is
    // landPass's decision.
    if (next != state && next == HeroStates::State::Falling) s.cur = BaseHero::JIANGLUO;
}

bool CheckedHero::jumping(const Node& s) {
    return s.cur == BaseHero::JUMP1 || s.cur == BaseHero::JUMP2 || s.cur == BaseHero::JUMP3 ||
           s.cur == BaseHero::DAOJU;
}

// Phase 0 is not yet woken, 1 is crawling or hovering, 2 is a bird's flight and 3 is its end,
// after which it no longer moves. An x of 0 in phase 0 means not placed yet, so the enemy's own
// position is filled in first.
void CheckedHero::moveEnemies(Node& s, float worldStep) const {
    for (size_t i = 0; i < m_.movers.size(); ++i) {
        Mover& mover = s.movers[i];
        const EnemyBox& e = m_.enemies[size_t(m_.movers[i])];
        const EnemyMotion& motion = enemyKind(e.type).motion;
        if (mover.phase == 0 && mover.x == 0) mover.x = e.pos.x;
        if (mover.phase == 3 || (s.destroyed >> m_.movers[i] & 1)) continue;
        // With an enemy at 1500, the hero at 1000 and the hero's screen x at 200, the enemy is at
        // 700 on the screen.
        const float screen = mover.x - s.hx + s.sx;
        if (motion.kind == EnemyMotion::Crawl) {
            if (screen < kScreenWidth) {
                mover.phase = 1;
                mover.x -= motion.amount * kFrame;
            }
            continue;
        }
        if (mover.phase == 2) {
            mover.x -= kBirdFlyDistance / kBirdFlyFrames;
            if (--mover.timer == 0) mover.phase = 3;
            continue;
        }
        if (screen > kBirdWakeLeft && screen < kScreenWidth) {
            if (mover.phase == 0) {
                mover.phase = 1;
                mover.timer = kBirdHoverFrames;
            }
            mover.x += worldStep;  // hovering cancels the scroll
        }
        // The waking frame already counts towards the hover, and the flight's first move comes one
        // step after the hover ends.
        if (mover.phase == 1 && --mover.timer == 0) {
            mover.phase = 2;
            mover.timer = kBirdFlyFrames;
        }
    }
}

eng::Rect CheckedHero::enemyBody(const Node& s, size_t i) const {
    eng::Rect r = m_.enemies[i].body;
    // The stored box stays fixed; a mover's box is shifted by the distance it has travelled from
    // its start.
    for (size_t b = 0; b < m_.movers.size(); ++b)
        if (size_t(m_.movers[b]) == i && s.movers[b].x != 0) r.origin.x += s.movers[b].x - m_.enemies[i].pos.x;
    return r;
}

// Decides between running and falling from the floors in list order. Above and Caught end the
// pass, while Beside lets the search go on.
bool CheckedHero::landPass(Node& s) {
    const float half = kHeroSize / 2;
    const float heroBottom = s.y - half;
    // Landing and falling, first decisive cell ends the pass.
    for (const CellBox& c : m_.cells) {
        if (c.type != Cell::CELL_GROUND && c.type != Cell::CELL_STEP) continue;  // bridges stay hidden
        const Landing::Footing f = Landing::footing(c.floor.getMinX(), c.floor.getMaxX(), c.floor.getMinY(),
                                                    c.floor.getMaxY(), s.hx, half, heroBottom, kLandingWindow);
        if (f == Landing::Footing::Beside) {
            // This fall is provisional: a later cell that catches the hero sets RUN again in the
            // same pass. As heroUpdate compares states only once a step, a running hero then sees
            // no new entry.
            if (!jumping(s)) s.cur = BaseHero::JIANGLUO;
            continue;
        }
        if (f == Landing::Footing::Above) {
            if (!jumping(s)) s.cur = BaseHero::JIANGLUO;
            break;
        }
        if (f == Landing::Footing::Caught) {
            if (!jumping(s)) {
                // The landing lifts the hero onto the top: more than a little is a visible jolt.
                if (c.floor.getMaxY() - heroBottom > allowedSink_) {
                    fail(s, place("it would run inside the terrain", c.floor.getMinX()));
                    return false;
                }
                HeroStates::Body b{s.y, s.vy, s.jumps};
                HeroStates::land(b, c.floor.getMaxY(), kHeroSize);
                s.y = b.y;
                s.cur = BaseHero::RUN;
                s.boost = 0;
            }
            break;
        }
    }
    return true;
}

bool CheckedHero::sinkPass(const Node& s, const eng::Rect& body) {
    // What the player sees: the body may sink a little into a top, never pass through terrain.
    for (const CellBox& c : m_.cells) {
        if (c.type != Cell::CELL_GROUND && c.type != Cell::CELL_STEP) continue;
        const float depthX = std::min(body.getMaxX(), c.floor.getMaxX()) - std::max(body.getMinX(), c.floor.getMinX());
        const float depthY = std::min(body.getMaxY(), c.floor.getMaxY()) - std::max(body.getMinY(), c.floor.getMinY());
        // Both overlaps must be too deep, so brushing a side or resting slightly in a top passes.
        // A body from x 100 to 160 against a floor starting at 150 has a depthX of 10; rectangles
        // that are apart give a negative depth.
        if (depthX > kMaxSink && depthY > allowedSink_) {
            fail(s, place(c.type == Cell::CELL_STEP ? "it would pass through a block" : "it would pass through the ground",
                          c.floor.getMinX()));
            return false;
        }
    }
    return true;
}

bool CheckedHero::wallPass(Node& s) {
    // Walls: any contact stops the hero and hands it to the chaser.
    const eng::Rect right = probe_->getRightRect(kHeroSize, kHeroSize);
    for (const CellBox& c : m_.cells) {
        if (c.type != Cell::CELL_STEP && c.type != Cell::CELL_ENEMY) continue;
        if (overlaps(c.wall, right)) {
            fail(s, place(c.type == Cell::CELL_STEP ? "a block stops it" : "an enemy body stops it",
                          c.wall.getMinX()));
            return false;
        }
    }
    return true;
}

void CheckedHero::propPass(Node& s, const eng::Rect& body) {
    // Props: power-ups and traps may be anything; the worst is the throw that hangs the hero.
    for (size_t i = 0; i < m_.props.size(); ++i) {
        const int bit = m_.propBit[i];
        // A negative bit marks a prop that is left out, and a set bit one already taken.
        if (bit < 0 || (s.taken >> bit & 1)) continue;
        if (!overlaps(m_.props[i].rect, body)) continue;
        s.taken |= uint64_t(1) << bit;
        // A prop touched during a throw is used up but does not make the throw longer.
        if (s.throwLeft == 0) {
            s.cur = BaseHero::DAOJU;
            s.throwLeft = kThrowFrames;
        }
    }
}

bool CheckedHero::enemyPass(Node& s, const eng::Rect& body) {
    // Enemies, each as its kind's row says.
    const eng::Rect feet = probe_->getButtomRect(kHeroSize, kHeroSize);
    for (size_t i = 0; i < m_.enemies.size(); ++i) {
        if (s.destroyed >> i & 1) continue;
        const EnemyBox& e = m_.enemies[i];
        const EnemyKind& kind = enemyKind(e.type);
        const eng::Rect bodyRect = enemyBody(s, i);
        // Biting is tested first and against the whole body, so landing on a biting enemy does not
        // help if the body overlaps it too.
        if (kind.bites && overlaps(bodyRect, body)) {
            fail(s, place((std::string("a ") + kind.description + " bites").c_str(), e.pos.x));
            return false;
        }
        const bool hit = kind.fromAbove ? overlaps(feet, e.top) : overlaps(body, bodyRect);
        if (!hit) continue;
        s.boost = 0;
        // One bit per enemy index in a 32-bit shift, so the index has to stay below 32. The bit
        // keeps later steps and stonePass from meeting this enemy again.
        s.destroyed |= uint32_t(1) << i;
        if (kind.harms()) {
            fail(s, place("a harmful enemy touches it", e.pos.x));
            return false;
        }
        // Kinds with another touch effect are only marked destroyed and leave the hero's motion as
        // it is.
        if (kind.touch != TouchEffect::Bounce) continue;
        HeroStates::Body b{s.y, s.vy, s.jumps};
        HeroStates::bounce(b, kind.bounce.speed);
        s.vy = b.vy;
        s.jumps = int8_t(b.jumps);
        // The world has already moved in this step, so the extra speed first counts in the next
        // one and lasts until an input, a landing or another hit clears it.
        s.boost = kind.bounce.boost;
    }
    return true;
}

// Runs after enemyPass, so an enemy destroyed there is skipped, and a head butt has the last word
// on the vertical speed.
void CheckedHero::stonePass(Node& s) {
    // Kinds broken from below.
    const eng::Rect head = probe_->getTopRect(kHeroTopSize, kHeroTopSize);
    for (size_t i = 0; i < m_.enemies.size(); ++i) {
        const EnemyBox& e = m_.enemies[i];
        if (!enemyKind(e.type).breaksFromBelow || (s.destroyed >> i & 1)) continue;
        if (!overlaps(e.under, head)) continue;
        s.destroyed |= uint32_t(1) << i;
        s.boost = 0;
        HeroStates::Body b{s.y, s.vy, s.jumps};
        HeroStates::headButt(b);
        s.vy = b.vy;
    }
}

// Advances one frame and returns -1 when the run ends, 1 when the segment is passed and 0
// otherwise. The hero moves before the enemies because a hovering bird adds the same world step to
// keep its place on the screen.
int CheckedHero::step(Node& s) {
    heroUpdate(s);
    const float worldStep = (speed_ + s.boost) * kFrame;
    s.hx += worldStep;
    moveEnemies(s, worldStep);

    if (!landPass(s)) return -1;
    // The passes after the landing see the body where the landing rested it.
    const eng::Rect body = heroRect(s);
    // These passes need the probe where heroRect has just put it, after the landing corrected the
    // height; at the old height a landing could look like sinking.
    if (!sinkPass(s, body) || !wallPass(s)) return -1;
    propPass(s, body);
    if (!enemyPass(s, body)) return -1;
    stonePass(s);

    if (s.y < 0) {
        fail(s, place("it falls out of the world", s.hx));
        return -1;
    }
    if (s.cur == BaseHero::JUMP3) {
        s.stamina = HeroMotion::staminaAfterFlight(s.stamina);
        // Empty stamina ends the flight but leaves holding set, so applyInput refuses jumps and
        // flight until the release.
        if (s.stamina <= 0) s.cur = BaseHero::JIANGLUO;
    } else if (s.cur == BaseHero::RUN) {
        s.stamina = HeroMotion::staminaAfterRun(s.stamina, p_.staminaBonus);
    }
    // Half a hero beyond the edge means the whole body has left the segment, not just its centre.
    return s.hx >= m_.width + kHeroSize / 2 ? 1 : 0;
}

}  // namespace levelcheck
