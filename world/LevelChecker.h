#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class MyTiledMap;

/// Proves the levels playable: loads each level through the game's own readers and, with the
/// hero's and the chaser's own motion numbers, searches every input sequence (jump, double jump,
/// flight with a full stamina bar) that carries the hero across each segment without a wall,
/// a fall or an unprotected touch of a harmful enemy, at the start speed and after ten minutes
/// of ramp; then follows the chaser through the same terrain. It also proves that a player who
/// presses nothing lives at least kIdleGraceSeconds from the start of a run, so a new player has
/// time to look before the first thing that can end the run. Needs the game's assets loaded
/// (armature data of the chaser and enemies, the prop atlas) and the search paths set.
class LevelChecker final {
public:
    /// Motion numbers, measured from a real hero and the game state where the game keeps them.
    struct Physics {
        float gravity = 0;         ///< units/frame², the hero's
        float jumpSpeed = 0;       ///< units/frame, first and second jump
        float fallEntrySpeed = 0;  ///< units/frame at the start of a fall
        float flySpeed = 0;        ///< units/frame before gravity, each flight frame
        float startSpeed = 0;      ///< world scroll at the start of a run, units/s
        float rampedSpeed = 0;     ///< world scroll after ten minutes of ramp, units/s
        int staminaBonus = 0;      ///< the playing role's stamina attribute, percent more regain
    };

    /// Result for one segment of a level, in ring order.
    struct SegmentReport {
        std::string file;
        float width = 0;
        float widestPit = 0;        ///< units of x without walkable terrain
        float highestStep = 0;      ///< largest rise between neighbouring walkable tops, units
        bool passableStart = false; ///< at the start speed
        bool passableRamped = false;
        bool needsFlight = false;   ///< no jumps-only path at one of the speeds
        bool chaserFollows = false;
        int coins = 0;
        std::vector<eng::Vec2> unreachedCoins;  ///< coins that no successful path touches
        std::vector<std::string> problems;      ///< each names the place
    };

    /// Seconds a player who presses nothing must live from the start of a run.
    static constexpr float kIdleGraceSeconds = 4;

    struct LevelReport {
        std::string file;
        /// Seconds a player who presses nothing lives from the start of a run (looked at up to
        /// half a minute), and what ends that.
        float idleSeconds = 0;
        std::string idleEnd;
        /// Players who follow the prompts (every reaction and tap gap the opening forgives) and
        /// the prompts each saw; `followerEnd` names the first one who did not get through.
        int followers = 0;
        int followerPrompts = 0;
        std::string followerEnd;
        std::vector<SegmentReport> segments;
        std::vector<std::string> problems;  ///< level-wide: size, seams, loading
        /// True when neither the level nor any of its segments has a problem.
        bool ok() const;
    };

    /// A button change at the start of a frame.
    enum class Input { None, Jump, FlyPress, FlyRelease };

    /// The hero as a path starts: x in the segment's own coordinates, the game's state numbers.
    struct Start {
        float x = 1;
        float y = -1;  ///< centre height; below 0 means standing on the ground at x
        float fallSpeed = 0;
        int state = 0;     ///< 0 means running
        int preState = 0;  ///< 0 means the same as `state`
        int jumps = 2;
        float stamina = 100;
        float screenX = 400;  ///< the hero's x on the screen; it walks right until the centre
    };

    /// Measures the motion numbers; the game state is reset for a run afterwards.
    static Physics measure();
    /// Checks one level file ("map/config/gk0.xml").
    static LevelReport checkLevel(const std::string& levelFile, const Physics& physics);
    /// One frame of a planned path: the input at its start and the hero's height at its end.
    struct Step {
        Input input = Input::None;
        float y = 0;
    };

    /// The frames of a path that carries the hero from `start` past the right edge of the
    /// segment at `speed` units/s, jumps only where they suffice; empty when there is none.
    static std::vector<Step> planPath(const std::string& segmentFile, const Physics& physics, float speed,
                                      const Start& start);
    /// The six level files the run picks from.
    static std::vector<std::string> levelFiles();
    /// Loads what the segment loader and the chaser need, as the loading screen does.
    static void loadGameData();
    /// Human-readable report: one line per segment, then each problem on its own line.
    static std::string format(const LevelReport& report);
    /// Checks every level and prints the reports to stdout; 0 when all pass, 1 otherwise.
    static int runCommandLine();
    /// `runner --print-rules`: prints the rules the level tools build with (world/LevelToolRules.h).
    static int printRulesCommandLine();
};
