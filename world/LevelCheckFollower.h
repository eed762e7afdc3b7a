#pragma once
// The level checker's new player who does what the prompts say: sees a control's prompt, reacts
// a little late, presses what it names, and must get past the hazard it announced.
#include <string>
#include <vector>

#include "world/ControlHints.h"
#include "world/LevelCheckModel.h"
#include "world/LevelChecker.h"

class BaseHero;

namespace levelcheck {

/// How one follower answers a prompt, in steps.
struct Follower {
    int reaction = 0;  ///< from the prompt's first frame (or, for flight, from ground under the hero again) to the press or release
    int tapGap = 0;    ///< between the two taps of a double jump
};

/// The slowest and quickest answers the opening must forgive, in seconds.
inline constexpr float kFastestReaction = 0.15f, kSlowestReaction = 0.5f;
inline constexpr float kQuickestTapGap = 0.15f, kSlowestTapGap = 0.45f;

struct FollowerRun {
    int prompts = 0;          ///< prompts shown
    bool survived = true;     ///< past the last segment a prompt was shown in
    std::string what;         ///< when not: the segment and the place it ended
};

using Stretches = std::vector<ControlHints::Stretch>;
/// The hint stretches of each segment of `ring`, read from its file.
std::vector<Stretches> stretchesOf(const std::vector<Model>& ring);

/// Walks the checked hero from the run's start place through `ring` (at the start speed, on a
/// profile that has learned nothing) as `follower` answers each prompt: a tap for the jump, two
/// taps `tapGap` apart for the double jump, flight held until ground is under the hero again
/// (let go `reaction` later). It ends past the segment of the last prompt once every control is
/// learned, or after one lap; `probe` is a real hero used only for its rectangles.
FollowerRun followPrompts(const std::vector<Model>& ring, const std::vector<Stretches>& stretches,
                          const LevelChecker::Physics& physics, BaseHero* probe, const Follower& follower);

/// Every follower from the fastest to the slowest reaction and tap gap, a step apart; the first
/// that does not get through, or the last one when all do.
struct FollowerGrid {
    int followers = 0;
    int prompts = 0;  ///< prompts the followers saw, the fewest
    Follower failed;  ///< meaningful when `run.survived` is false
    FollowerRun run;
};
FollowerGrid followEveryFollower(const std::vector<Model>& ring, const LevelChecker::Physics& physics, BaseHero* probe);

}  // namespace levelcheck
