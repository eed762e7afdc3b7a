#pragma once
#include "rules/HeroMotion.h"
#include "rules/Landing.h"
#include "rules/RunRules.h"

/// The hero's state machine, stepped once a frame by the hero itself and imagined the same way
/// by the level checker and the autopilot's planner: what each state does on its first step
/// (entering) and on the steps after, when a rise turns into a fall, and the touches that set
/// the hero's motion from outside (a landing, a stomp's bounce, a head-butt). Units as in
/// RunRules.
namespace HeroStates {

/// The states that move the hero; the others (the throw, the skill, ...) leave it where it is.
enum class State { Rising, Flying, Running, Falling, Still };

/// The hero's vertical motion and its jumps.
struct Body {
    float y = 0;
    float vy = 0;   ///< the vertical speed the next step starts from
    int jumps = 2;  ///< jump presses left before the next landing
};

/// What a step needs to know of the world around the hero.
struct Surroundings {
    float gravity = RunRules::kGravity;
    float ceiling = 0;       ///< a flight climbs no higher (HeroMotion::flightCeiling)
    bool wallAhead = false;  ///< a wall in front: the flight climbs faster
    bool dashing = false;    ///< the dash carries the hero: it neither falls nor climbs
};

/// True when a continuing flight step climbs (not at the ceiling, not carried by a dash).
inline bool climbs(const Body& b, const Surroundings& around) { return !around.dashing && b.y <= around.ceiling; }

/// One step of the hero in `state`, `entering` on the first step after the state changed;
/// returns the state it is in afterwards.
inline State step(State state, bool entering, Body& b, const Surroundings& around) {
    switch (state) {
        case State::Rising:  // both jumps
            if (entering) {
                b.vy = RunRules::kJumpSpeed;
                return state;
            }
            HeroMotion::fallStep(b.y, b.vy, around.gravity);
            return b.vy < 0 ? State::Falling : state;
        case State::Flying:
            if (!entering && climbs(b, around)) HeroMotion::fallStep(b.y, b.vy, around.gravity);
            b.vy = HeroMotion::flightSpeed(around.wallAhead);  // the next step climbs from this
            return state;
        case State::Running:
            if (entering) b.jumps = 2;
            return state;
        case State::Falling:
            if (entering) {
                b.vy = RunRules::kFallEntrySpeed;
            } else if (!around.dashing) {
                HeroMotion::fallStep(b.y, b.vy, around.gravity);
            }
            return state;
        case State::Still: return state;
    }
    return state;
}

/// A landing on a floor whose top is `top`: the body rests on it and the hero runs.
inline State land(Body& b, float top, float heroHeight) {
    b.y = Landing::restingY(top, heroHeight);
    return State::Running;
}

/// The bounce off a stomped enemy: up at `speed`, one jump left.
inline void bounce(Body& b, float speed) {
    b.vy = speed;
    b.jumps = 1;
}

/// A head-butt breaking a stone from below pushes the hero down.
inline void headButt(Body& b) { b.vy = RunRules::kHeadButtSpeed; }

}  // namespace HeroStates
