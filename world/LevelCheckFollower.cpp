/*
 * Plays the checked hero through a ring of segments as a player who obeys each prompt after a
 * fixed delay. followEveryFollower reads the stretches once and calls followPrompts for each pair
 * of reaction and tap gap, stopping at the first that fails. Within a run, prompts schedule inputs
 * for later frames, the hero steps, and its state feeds back into the learned controls, which
 * silence further prompts.
 */
#include "world/LevelCheckFollower.h"

#include <algorithm>
#include <optional>

#include "actors/BaseHero.h"
#include "profile/User.h"
#include "world/LevelCheckHero.h"
#include "world/LevelCheckOpening.h"
#include "world/MyTiledMap.h"

namespace levelcheck {
namespace {

constexpr int kAllControls = User::kLearnedJump | User::kLearnedDoubleJump | User::kLearnedFly;

/// What the run's prompts count as learned from the hero's state (no dash in the checker).
int controlsInUse(const Node& s) {
    // A second jump can only follow a first, so it counts for both controls.
    switch (s.cur) {
        case BaseHero::JUMP1: return User::kLearnedJump;
        case BaseHero::JUMP2: return User::kLearnedJump | User::kLearnedDoubleJump;
        case BaseHero::JUMP3: return User::kLearnedFly;
        default: return 0;
    }
}

int controlIn(const Stretches& stretches, float x) {
    for (const ControlHints::Stretch& h : stretches)
        if (x >= h.left && x <= h.right) return h.control;
    return 0;
}

}  // namespace

std::vector<Stretches> stretchesOf(const std::vector<Model>& ring) {
    std::vector<Stretches> out;
    for (const Model& m : ring) {
        MyTiledMap* segment = m.file.empty() ? nullptr : MyTiledMap::create(m.file);
        eng::RefPtr<MyTiledMap> hold(segment);
        // A model without a file or a loadable segment still gets an empty entry, which keeps the
        // list index for index with the ring.
        out.push_back(segment ? ControlHints::stretchesOf(*segment) : Stretches{});
    }
    return out;
}

FollowerRun followPrompts(const std::vector<Model>& ring, const std::vector<Stretches>& stretches,
                          const LevelChecker::Physics& physics, BaseHero* probe, const Follower& follower) {
    FollowerRun run;
    // Such input gives the default result: no prompts, survived.
    if (ring.empty() || stretches.size() != ring.size()) return run;
    Node s = runStart();
    const size_t n = ring.size();
    size_t passed = 0;          // segments left behind since the start
    size_t mustPass = 0;        // one past the last segment a prompt was shown in
    int learned = 0, shown = 0;
    std::vector<std::pair<int, HeroAction>> presses;  // frame, input
    int releaseAt = -1;
    bool pitUnder = false;  // flight held over a pit since the press
    std::optional<CheckedHero> hero;
    hero.emplace(ring[0], physics, probe, physics.startSpeed, true);
    hero->startAt(s);
    for (int frame = 0; passed < n; ++frame) {
        for (const auto& [at, input] : presses)
            if (at == frame) hero->applyInput(s, input);
        if (frame == releaseAt) hero->applyInput(s, kRelease);
        const int outcome = hero->step(s);
        const size_t at = passed % n;
        if (outcome < 0) {
            // A death counts only up to the last prompted segment. A prompt shown with passed at 2
            // sets mustPass to 3: ending in that segment fails, ending in the next one does not.
            run.survived = passed >= mustPass;
            run.what = ring[at].file + ": " + hero->blocker();
            return run;
        }
        learned |= controlsInUse(s);
        // Flight usually starts over ground, so ground alone must not trigger the release: a pit
        // has to be seen first. Once releaseAt is set, this block stays off until the next flight
        // prompt resets it.
        if (s.holding && releaseAt < 0) {
            // Let go once there is ground under the hero again after the pit it flew over.
            const bool ground = surfaceAt(ring[at], s.hx) >= 0;
            if (!ground) pitUnder = true;
            else if (pitUnder) releaseAt = frame + 1 + follower.reaction;
        }
        if (outcome > 0) {
            intoNextSegment(s, ring[at].width);
            ++passed;
            if (learned == kAllControls && passed >= mustPass) break;
            hero.emplace(ring[passed % n], physics, probe, physics.startSpeed, true);
            hero->startAt(s);
            continue;
        }
        // The prompt the run would show now: a stretch here or, at a seam, in a neighbour.
        const float width = ring[at].width;
        const float before = ring[(at + n - 1) % n].width;
        int here = controlIn(stretches[at], s.hx);
        // Within a hero's size of a seam the neighbour's stretches are tried in the neighbour's
        // coordinates. With a previous width of 1000, x 20 here is 1020 there; below, x 990 in a
        // segment 1000 wide is -10 in the next.
        if (!here && s.hx < kHeroSize) here = controlIn(stretches[(at + n - 1) % n], s.hx + before);
        if (!here && s.hx > width - kHeroSize) here = controlIn(stretches[(at + 1) % n], s.hx - width);
        const int wanted = here & ~learned;
        // A prompt that stays up is answered once. When it goes away shown returns to 0, so the
        // same prompt appearing again counts anew.
        if (wanted == shown) continue;
        shown = wanted;
        if (!wanted) continue;
        ++run.prompts;
        mustPass = passed + 1;
        // Seen at frame 100 with a reaction of 9, the prompt is answered at frame 110, before that
        // frame's step.
        const int press = frame + 1 + follower.reaction;
        if (wanted == User::kLearnedFly) {
            presses.emplace_back(press, kFly);
            releaseAt = -1;
            pitUnder = false;
        } else {
            presses.emplace_back(press, kJump);
            if (wanted == User::kLearnedDoubleJump) presses.emplace_back(press + follower.tapGap, kJump);
        }
    }
    return run;
}

FollowerGrid followEveryFollower(const std::vector<Model>& ring, const LevelChecker::Physics& physics, BaseHero* probe) {
    FollowerGrid grid;
    const std::vector<Stretches> stretches = stretchesOf(ring);
    bool first = true;
    for (int reaction = stepsIn(kFastestReaction); reaction <= stepsIn(kSlowestReaction); ++reaction) {
        for (int gap = stepsIn(kQuickestTapGap); gap <= stepsIn(kSlowestTapGap); ++gap) {
            const Follower follower{reaction, gap};
            const FollowerRun run = followPrompts(ring, stretches, physics, probe, follower);
            ++grid.followers;
            // The count starts at 0, so the first run has to set it before a minimum means
            // anything.
            grid.prompts = first ? run.prompts : std::min(grid.prompts, run.prompts);
            first = false;
            grid.run = run;
            if (!run.survived) {
                grid.failed = follower;
                return grid;
            }
        }
    }
    return grid;
}

}  // namespace levelcheck
