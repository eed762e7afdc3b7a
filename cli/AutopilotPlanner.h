#pragma once
#include <vector>

/// The autopilot's look ahead: it imagines the hero's next frames against the terrain frozen
/// as it is now, for a few dozen patterns of presses on the jump and fly buttons, in the order
/// a frame runs (the finger's input, the hero's own step, then the world's scroll and the
/// run's collision tests), and picks the first move of one that keeps the hero alive. The bot
/// looks before the hero's and the run's steps of the frame, so the first imagined frame is
/// the current one, without input. Positions are design units in the frozen terrain's frame.
class AutopilotPlanner final {
public:
    static constexpr int kHorizon = 90;  ///< frames looked ahead
    /// A plan that lets a wall hold the hero longer than this loses ground to the chaser: it
    /// counts as failing, though the hero lives on.
    static constexpr int kBlockedAllowance = 3;

    struct Box {
        float x0, y0, x1, y1;
        float vx = 0;       // units per frame in the terrain's frame, for moving enemies
        int launchIn = -1;  // frames until a hovering bird sets off; -1 when it does not
        float vxAfter = 0;  // its speed from then on
        /// How far the box has moved after `frames` frames.
        float offset(float frames) const;
        bool hits(float ax0, float ay0, float ax1, float ay1, float shift = 0) const {
            return ax0 < x1 + shift && ax1 > x0 + shift && ay0 < y1 && ay1 > y0;
        }
    };

    /// The terrain near the hero, frozen at this frame.
    struct Terrain {
        std::vector<Box> floors;   // tops the hero can land on (x0..x1, bottom y0, top y1)
        std::vector<Box> walls;    // faces that stop the hero
        std::vector<Box> dangers;  // enemies that kill on contact
    };

    enum class Mode { Ground, Rising, Falling, Flying };

    struct HeroState {
        float x, y, vy;  // centre, and vertical speed in units per frame
        float screenX;   // x on the screen, for the drift towards the middle
        Mode mode;
        bool entering;   // the state was set but its entry step has not run yet
        int jumps;       // jump presses left before the next landing
        double stamina;
        bool blocked = false;  // a wall holds the hero: it goes back with the world
        int blockedFrames = 0;
        int staminaBonus = 0;  // the role's stamina attribute, percent more regain on the ground
    };

    /// One imagined future: what the bot does at which frame.
    struct Plan {
        int jumpAt[2] = {-1, -1};      // frames (from 1) of up to two jump presses
        int flyFrom = -1, flyTo = -1;  // fly held over [flyFrom, flyTo)
        int lastPress() const;
    };

    enum class Move { Wait, Jump, Fly };

    /// `terrain` must outlive the planner. `worldStep` is the scroll of one frame, `chaserX` the
    /// chaser's x on the screen (a hero pushed behind it is caught), `gravity` in units per frame
    /// per frame.
    AutopilotPlanner(const Terrain& terrain, float worldStep, float chaserX, float gravity)
        : terrain_(terrain), step_(worldStep), chaserX_(chaserX), gravity_(gravity) {}

    /// Frames `plan` keeps the hero alive, kHorizon when it works: alive to the horizon, or
    /// landed after its last press and a few frames on the ground (from there the next look
    /// plans again).
    int life(HeroState s, const Plan& plan) const;
    /// The first move of the best imagined future: waiting when doing nothing works or a press
    /// a few frames ahead does (it keeps the jumps and the stamina for what follows), else
    /// pressing now. When nothing works `found` is false and the move is the one that keeps the
    /// hero alive longest.
    Move chooseMove(const HeroState& now, bool& found) const;
    /// The imagined hero after each of the next `frames` frames of `plan` (the first is the
    /// current frame, without input), ending early at a death.
    std::vector<HeroState> imagine(HeroState s, const Plan& plan, int frames) const;

private:
    /// Imagined frame `k` (0: the current one, without input); false when the hero dies.
    /// `landed` tells whether the hero came down onto ground in it.
    bool advance(HeroState& s, const Plan& plan, int k, float& shift, bool& landed) const;
    void press(HeroState& s, const Plan& plan, int k) const;
    void move(HeroState& s) const;
    /// The world's scroll, the wall test and the deadly tests; false when the hero dies.
    bool scroll(HeroState& s, float& shift) const;
    bool againstWall(const HeroState& s) const;
    /// Landing and walking off edges; true when the hero stands on ground.
    bool land(HeroState& s) const;
    /// The top of the floor the hero stands on, or nullptr when none holds it.
    const Box* support(const HeroState& s) const;
    bool touches(const HeroState& s, float frames) const;

    const Terrain& terrain_;
    float step_;
    float chaserX_;
    float gravity_;
};
