#include "cli/AutopilotPlanner.h"

#include <algorithm>

#include "rules/HeroStates.h"

namespace {

// The hero's body as the run sees it; obstacles get a small pad for the planner's modelling errors.
constexpr float kHeroHalf = RunRules::kHeroSize / 2;                         // units
constexpr float kFrontDepth = RunRules::kHeroFrontShare * RunRules::kHeroSize;  // units ahead of the centre
constexpr float kSafetyPad = 4.0f;          // units around every obstacle
constexpr float kMiddleX = RunRules::kScreenWidth / 2;  // the hero drifts right until here
const float kCeiling = HeroMotion::flightCeiling(RunRules::kScreenHeight, RunRules::kHeroSize);
constexpr int kSettleFrames = 12;  // frames on the ground after a landing that count as safe
constexpr int kHorizon = AutopilotPlanner::kHorizon;
constexpr int kBlockedAllowance = AutopilotPlanner::kBlockedAllowance;
using Mode = AutopilotPlanner::Mode;
using Move = AutopilotPlanner::Move;

/// The futures the bot imagines each frame: one or two jump presses at chosen frames, and
/// flights of chosen lengths with or without a jump after them.
std::vector<AutopilotPlanner::Plan> candidatePlans(bool flying) {
    std::vector<AutopilotPlanner::Plan> plans;
    auto add = [&plans](int j0, int j1, int f0, int f1) {
        AutopilotPlanner::Plan p;
        p.jumpAt[0] = j0;
        p.jumpAt[1] = j1;
        p.flyFrom = f0;
        p.flyTo = f1;
        plans.push_back(p);
    };
    for (int k = 1; k <= 31; k += 2) add(k, -1, -1, -1);
    for (int k1 : {1, 3, 5, 8, 12, 16, 20})
        for (int gap = 6; gap <= 30; gap += 3) add(k1, k1 + gap, -1, -1);
    // A hero already flying only gets flights from frame 1, since any later start would first mean
    // letting go of the button.
    for (int from : {1, 6, 12, 20}) {
        if (flying && from != 1) continue;
        for (int n : {4, 8, 16, 30, 45, 60, 90}) {
            add(-1, -1, from, from + n);
            // The jump comes four frames after the release, because press() ignores a jump while
            // flying. With from 1 and n 4, fly is held over frames 1 to 4, released at 5, and the
            // jump falls on 9.
            add(from + n + 4, -1, from, from + n);
        }
    }
    return plans;
}

/// The shared state machine's state of a planner mode.
HeroStates::State stateOf(Mode mode) {
    switch (mode) {
        case Mode::Ground: return HeroStates::State::Running;
        case Mode::Rising: return HeroStates::State::Rising;
        case Mode::Falling: return HeroStates::State::Falling;
        case Mode::Flying: return HeroStates::State::Flying;
    }
    return HeroStates::State::Still;
}

/// Frames before which a press counts as now: pressing this late leaves no room for the
/// planner's small errors, so the bot presses instead.
constexpr int kLatestWait = 5;

}  // namespace

// Two straight pieces joined at the launch. With vx 0, launchIn 10 and vxAfter -3, the offset at
// frame 14 is 0 * 10 - 3 * 4 = -12.
float AutopilotPlanner::Box::offset(float frames) const {
    if (launchIn < 0 || frames <= float(launchIn)) return vx * frames;
    return vx * float(launchIn) + vxAfter * (frames - float(launchIn));
}

// The release at flyTo counts as a press too. An empty plan gives -1, so a landing in any planned
// frame comes after it.
int AutopilotPlanner::Plan::lastPress() const { return std::max({jumpAt[0], jumpAt[1], flyTo}); }

bool AutopilotPlanner::advance(HeroState& s, const Plan& plan, int k, float& shift, bool& landed) const {
    if (k > 0) press(s, plan, k);
    move(s);
    if (!scroll(s, shift)) return false;
    // Read before land(), which overwrites the mode: `landed` then marks the touch-down frame
    // alone, not every frame spent standing.
    const bool airborne = s.mode != Mode::Ground;
    landed = land(s) && airborne;
    // The run's stamina step follows its collision passes.
    if (s.mode == Mode::Flying) {
        s.stamina = HeroMotion::staminaAfterFlight(s.stamina);
        if (s.stamina <= 0) { s.mode = Mode::Falling; s.entering = true; }
    } else if (s.mode == Mode::Ground) {
        s.stamina = HeroMotion::staminaAfterRun(s.stamina, s.staminaBonus);
    }
    return true;
}

// The state comes by value, so the caller can start the next plan from the same hero.
int AutopilotPlanner::life(HeroState s, const Plan& plan) const {
    // This frame's own steps come first: the hero's, then the world's.
    float shift = 0;
    bool landed = false;
    if (!advance(s, plan, 0, shift, landed)) return 0;
    int landedAt = -1;
    for (int k = 1; k <= kHorizon; ++k) {
        if (!advance(s, plan, k, shift, landed)) return k;
        // blockedFrames is never reset here, so it sums all holds along the plan: starting from 0,
        // the fourth held frame fails it even if the holds are apart.
        if (s.blockedFrames > kBlockedAllowance) return k;
        if (landed && k > plan.lastPress() && landedAt < 0) landedAt = k;
        // Leaving the ground cancels the landing, so the settle frames must be unbroken: down at
        // 30 and still standing at 42 is a success, but an edge at 35 starts the wait anew.
        if (s.mode != Mode::Ground) landedAt = -1;
        if (landedAt > 0 && k - landedAt >= kSettleFrames) return kHorizon;
    }
    return kHorizon;
}

std::vector<AutopilotPlanner::HeroState> AutopilotPlanner::imagine(HeroState s, const Plan& plan, int frames) const {
    std::vector<HeroState> states;
    float shift = 0;
    bool landed = false;
    // The frame in which the hero dies is not added. The limits life() puts on blocked and settled
    // frames do not apply here.
    for (int k = 0; k < frames && advance(s, plan, k, shift, landed); ++k) states.push_back(s);
    return states;
}

void AutopilotPlanner::press(HeroState& s, const Plan& plan, int k) const {
    const bool flyNow = plan.flyFrom > 0 && k >= plan.flyFrom && k < plan.flyTo;
    if ((k == plan.jumpAt[0] || k == plan.jumpAt[1]) && s.jumps > 0 && s.mode != Mode::Flying) {
        --s.jumps;
        s.mode = Mode::Rising;
        s.entering = true;
    }
    // The minimum only guards the start of a flight; one under way goes on below it until
    // advance() finds the stamina used up.
    if (flyNow && s.mode != Mode::Flying && s.stamina >= RunRules::kFlyMinimum) {
        s.stamina = HeroMotion::staminaAfterPress(s.stamina);
        s.mode = Mode::Flying;
        s.entering = true;
    } else if (!flyNow && s.mode == Mode::Flying) {  // a finger not on the button lets go
        s.mode = Mode::Falling;
        s.entering = true;
    }
}

void AutopilotPlanner::move(HeroState& s) const {
    const float g = gravity_;
    if (s.blocked) {
        s.screenX -= step_;
        s.x -= step_;
    } else {
        const float drift = HeroMotion::driftStep(s.screenX < kMiddleX, g);
        s.screenX += drift;
        s.x += drift;
    }
    const bool entry = s.entering;
    s.entering = false;
    HeroStates::Body b{s.y, s.vy, s.jumps};
    const HeroStates::Surroundings around{g, kCeiling, s.blocked, false};
    const HeroStates::State state = stateOf(s.mode);
    if (HeroStates::step(state, entry, b, around) != state) {
        s.mode = Mode::Falling;  // a rise turns into a fall
        s.entering = true;
    }
    s.y = b.y;
    s.vy = b.vy;
    s.jumps = b.jumps;
}

bool AutopilotPlanner::scroll(HeroState& s, float& shift) const {
    // The terrain is frozen, so the world's scroll moves the hero forward through it, and screenX
    // stays as it is. `shift` counts frames, which touches() turns into each enemy's own movement.
    s.x += step_;
    shift += 1.0f;
    s.blocked = againstWall(s);
    if (s.blocked) ++s.blockedFrames;
    return s.y >= 0 && s.screenX >= chaserX_ && !touches(s, shift);
}

// Tests from the hero's centre forward only, so a wall already behind the centre no longer holds
// it.
bool AutopilotPlanner::againstWall(const HeroState& s) const {
    const float top = s.y + kHeroHalf, bottom = s.y - kHeroHalf;
    for (const Box& w : terrain_.walls)
        if (w.hits(s.x, bottom, s.x + kFrontDepth + kSafetyPad, top)) return true;
    return false;
}

bool AutopilotPlanner::land(HeroState& s) const {
    const bool rising = s.mode == Mode::Rising || s.mode == Mode::Flying;
    if (rising) return false;
    if (const Box* floor = support(s)) {
        HeroStates::Body b{s.y, s.vy, s.jumps};
        HeroStates::land(b, floor->y1, RunRules::kHeroSize);
        s.y = b.y;
        if (s.mode != Mode::Ground) s.entering = true;  // its first step resets the jumps
        s.mode = Mode::Ground;
        return true;
    }
    if (s.mode == Mode::Ground) { s.mode = Mode::Falling; s.entering = true; }
    return false;
}

const AutopilotPlanner::Box* AutopilotPlanner::support(const HeroState& s) const {
    const float bottom = s.y - kHeroHalf;
    // The run's footing test, on a body kept a pad in from either side.
    for (const Box& f : terrain_.floors) {
        if (Landing::footing(f.x0, f.x1, f.y0, f.y1, s.x - kSafetyPad, kHeroHalf - 2 * kSafetyPad, bottom,
                             RunRules::kLandingWindow) == Landing::Footing::Caught)
            return &f;
    }
    return nullptr;
}

bool AutopilotPlanner::touches(const HeroState& s, float frames) const {
    const float top = s.y + kHeroHalf, bottom = s.y - kHeroHalf;
    for (const Box& d : terrain_.dangers)
        if (d.hits(s.x - kHeroHalf - kSafetyPad, bottom - kSafetyPad, s.x + kHeroHalf + kSafetyPad,
                   top + kSafetyPad, d.offset(frames)))
            return true;
    return false;
}

AutopilotPlanner::Move AutopilotPlanner::chooseMove(const HeroState& now, bool& found) const {
    static const std::vector<Plan> grounded = candidatePlans(false);
    static const std::vector<Plan> flying = candidatePlans(true);
    const std::vector<Plan>& plans = now.mode == Mode::Flying ? flying : grounded;
    found = true;
    const int idleLife = life(now, Plan());  // doing nothing; in flight, letting go now
    if (idleLife >= kHorizon) return Move::Wait;
    bool soon = false, jumpNow = false, flyNow = false;
    // Indexed by Move's values, so the order of that enum matters.
    int longest[3] = {idleLife, 0, 0};  // by first move: wait, jump, fly
    for (const Plan& p : plans) {
        const int first = std::min(p.jumpAt[0] > 0 ? p.jumpAt[0] : 1000, p.flyFrom > 0 ? p.flyFrom : 1000);
        const bool isJumpNow = p.jumpAt[0] == 1, isFlyNow = p.flyFrom == 1;
        // One success per kind of near move is enough. Plans with a later first press are still
        // tried, since one of them can end the search.
        if ((isJumpNow && jumpNow) || (isFlyNow && flyNow) || (!isJumpNow && !isFlyNow && first < kLatestWait && soon))
            continue;
        const int lasts = life(now, p);
        const Move m = isJumpNow ? Move::Jump : isFlyNow ? Move::Fly : Move::Wait;
        longest[int(m)] = std::max(longest[int(m)], lasts);
        if (lasts < kHorizon) continue;
        // A press that can wait beats one needed now, even if a jump at frame 1 has already
        // worked: a success with its first press at 5 returns Wait at once.
        if (first >= kLatestWait) return Move::Wait;
        if (isJumpNow) jumpNow = true;
        else if (isFlyNow) flyNow = true;
        else soon = true;
    }
    if (jumpNow) return Move::Jump;
    if (flyNow) return Move::Fly;
    if (soon) return Move::Wait;
    found = false;
    // Nothing works: the move that keeps the hero alive longest buys time to look again.
    Move best = Move::Wait;
    // The strict comparison lets Wait win ties, and Jump win over Fly.
    for (Move m : {Move::Jump, Move::Fly})
        if (longest[int(m)] > longest[int(best)]) best = m;
    return best;
}
