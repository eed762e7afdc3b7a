/*
 * Tests the planner on small hand-made worlds of floor, wall and danger boxes. Each test places a
 * hero and either plays one fixed plan through life, which gives kHorizon when the hero survives
 * the whole look-ahead and less when he dies, or lets chooseMove pick the next move. Nothing is
 * drawn or run in real time; distances are world units and steps are frames.
 */
#include <gtest/gtest.h>

#include "cli/AutopilotPlanner.h"

namespace {

using Planner = AutopilotPlanner;
using Box = Planner::Box;
using Move = Planner::Move;
using Mode = Planner::Mode;

// 8.1 units a frame.
constexpr float kStep = 486.0f / 60.0f;  // the scroll of one frame at the start of a run
constexpr float kGravity = 1.1f;
constexpr float kGroundTop = 96;
constexpr float kStandingY = kGroundTop + 42.5f;  // a hero centre standing on the ground

Planner::HeroState standing() { return {400, kStandingY, 0, 400, Mode::Ground, false, 2, 100}; }

// Both floors share one top and leave a pit between gapStart and gapEnd. A start of 9000 puts the
// pit out of reach, and a start of 0 puts the hero at 400 right over it.
Planner::Terrain groundWithGap(float gapStart, float gapEnd) {
    Planner::Terrain t;
    t.floors.push_back(Box{-1000, 0, gapStart, kGroundTop});
    t.floors.push_back(Box{gapEnd, 0, 9000, kGroundTop});
    return t;
}

// Each number is the frame of a jump; -1 means there is no second one.
Planner::Plan jumps(int first, int second = -1) {
    Planner::Plan p;
    p.jumpAt[0] = first;
    p.jumpAt[1] = second;
    return p;
}

TEST(AutopilotPlanner, JumpsOnlyWhenWaitingNoLongerWorks) {
    struct Case {
        const char* what;
        float gapStart, gapEnd;
        Move expected;
    };
    // The hero's centre is at 400. A gap at 700 is 300 / 8.1, about 37 frames away, so there is
    // time left; at 385 the edge is already 15 behind his centre.
    const Case cases[] = {
        {"no gap in reach", 9000, 9100, Move::Wait},
        {"a gap far ahead: a later jump still clears it", 700, 900, Move::Wait},
        {"the ground ends under the hero's back foot: a jump in the fall still clears it", 385, 600, Move::Wait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Planner::Terrain terrain = groundWithGap(c.gapStart, c.gapEnd);
        const Planner planner(terrain, kStep, -50, kGravity);
        bool found = false;
        EXPECT_EQ(planner.chooseMove(standing(), found), c.expected);
        EXPECT_TRUE(found);
    }
}

TEST(AutopilotPlanner, FallingIntoAPitOrOntoSpikesEndsTheImaginedLife) {
    const Planner::Terrain pit = groundWithGap(385, 600);
    const Planner overPit(pit, kStep, -50, kGravity);
    EXPECT_LT(overPit.life(standing(), Planner::Plan()), Planner::kHorizon);
    EXPECT_EQ(overPit.life(standing(), jumps(1)), Planner::kHorizon);

    Planner::Terrain spikes = groundWithGap(9000, 9100);
    spikes.dangers.push_back(Box{490, kGroundTop, 520, kGroundTop + 30});  // reached in six frames
    const Planner beforeSpikes(spikes, kStep, -50, kGravity);
    // Under eight frames scroll less than 65 units while the spikes start 90 ahead of the hero's
    // centre, so it is his front edge that hits them.
    EXPECT_LT(beforeSpikes.life(standing(), Planner::Plan()), 8);
    EXPECT_LT(beforeSpikes.life(standing(), jumps(5)), 8);  // too late to rise above them
    bool found = false;
    EXPECT_EQ(beforeSpikes.chooseMove(standing(), found), Move::Jump);
    EXPECT_TRUE(found);

    // A bird hovering on the screen sets off towards the hero at its height.
    Planner::Terrain bird = groundWithGap(9000, 9100);
    // The box spans 128.5 to 158.5, around the standing centre of 138.5, so a hero who stays on
    // the ground is in its path. It starts 360 ahead; after launch the two close at 8.1 + 6.7 =
    // 14.8 a frame.
    Box hovering{760, kStandingY - 10, 800, kStandingY + 20};
    hovering.vx = kStep;  // keeps its place on the screen
    hovering.launchIn = 10;
    hovering.vxAfter = -6.7f;
    bird.dangers.push_back(hovering);
    const Planner underBird(bird, kStep, -50, kGravity);
    EXPECT_LT(underBird.life(standing(), Planner::Plan()), Planner::kHorizon);
}

TEST(AutopilotPlanner, ATallWallNeedsTheSecondJumpAndHoldingAgainstItFails) {
    Planner::Terrain terrain = groundWithGap(9000, 9100);
    terrain.walls.push_back(Box{700, 0, 860, 300});
    // The same block is also a floor, so its side holds the hero back while its top can carry him.
    // Standing there puts his centre at 342.5, a climb of 204 from the ground.
    terrain.floors.push_back(Box{700, 96, 860, 300});
    const Planner planner(terrain, kStep, -50, kGravity);
    EXPECT_LT(planner.life(standing(), Planner::Plan()), Planner::kHorizon);  // held by the wall
    EXPECT_LT(planner.life(standing(), jumps(20)), Planner::kHorizon);       // one jump is too low
    EXPECT_EQ(planner.life(standing(), jumps(14, 26)), Planner::kHorizon);
}

TEST(AutopilotPlanner, KeepsFlyingOverAPitAndLetsGoOverGround) {
    Planner::HeroState flying{400, 300, 6.5f, 400, Mode::Flying, false, 0, 60};
    // The far edge is 1100 units ahead, about 136 frames of scrolling.
    const Planner::Terrain pit = groundWithGap(0, 1500);
    bool found = false;
    EXPECT_EQ(Planner(pit, kStep, -50, kGravity).chooseMove(flying, found), Move::Fly);
    EXPECT_TRUE(found);
    const Planner::Terrain ground = groundWithGap(9000, 9100);
    EXPECT_EQ(Planner(ground, kStep, -50, kGravity).chooseMove(flying, found), Move::Wait);

    flying.stamina = 1;  // the flight ends by itself in a few frames, over the pit
    EXPECT_LT(Planner(pit, kStep, -50, kGravity).life(flying, Planner::Plan()), Planner::kHorizon);
}

}  // namespace
