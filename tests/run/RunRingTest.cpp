// The level ring wrapping under a hero and a chaser that stand on unbroken ground: the
// flat fixture level is a ring of two flat segments, so it wraps every 1600 units.
#include <algorithm>
#include <cmath>

#include "actors/BaseChase.h"
#include "actors/BaseHero.h"
#include "tests/run/RunFixture.h"
#include "ui/run/GameOver.h"

namespace {
constexpr float kGroundTop = 64;  // the fixture's ground cell spans y 0..64
constexpr float kChaserX = 60;    // kept here, well behind the hero, so it never catches it
}  // namespace

class RunRing : public RunFixture {
protected:
    // Two minutes of play ramp the world's speed up; later tests in this process start level.
    void TearDown() override {
        GameGlobal::getInstance()->init();
        RunFixture::TearDown();
    }
    /// One frame with the chaser held back (it stands and runs on the ground there).
    void stepHoldingTheChaserBack() {
        run->getChaser()->setPositionX(kChaserX);
        driver.runFrames(1);
    }
};

TEST_F(RunRing, StandingHeightStaysTheSameOverEveryWrap) {
    startRun("flat");
    for (int i = 0; i < 120; ++i) stepHoldingTheChaserBack();  // landed and drifted to the middle
    BaseHero* hero = run->getHero();
    BaseChase* chaser = run->getChaser();
    ASSERT_EQ(hero->getCurrentState(), BaseHero::RUN);
    const float heroY = hero->getPositionY();
    const float chaserY = chaser->getPositionY();
    EXPECT_FLOAT_EQ(heroY, kGroundTop + hero->getSize(85, 85).height / 2);
    EXPECT_FLOAT_EQ(chaserY, kGroundTop + chaser->getSize().height / 2);

    // Every frame through three wraps: never set falling, never a unit lower.
    const MyTiledMap* first = run->getSegments().at(0);
    int wraps = 0;
    for (int frame = 0; frame < 60 * 60 && wraps < 3; ++frame) {
        const float before = first->getPositionX();
        stepHoldingTheChaserBack();
        if (first->getPositionX() > before) ++wraps;
        ASSERT_EQ(hero->getCurrentState(), BaseHero::RUN) << "frame " << frame << ", after " << wraps << " wraps";
        ASSERT_FLOAT_EQ(hero->getPositionY(), heroY) << "frame " << frame << ", after " << wraps << " wraps";
        ASSERT_FLOAT_EQ(chaser->getPositionY(), chaserY) << "frame " << frame << ", after " << wraps << " wraps";
    }
    EXPECT_EQ(wraps, 3);
}

TEST_F(RunRing, AHeroThatIsLeftAloneOnFlatGroundIsAliveAfterTwoMinutes) {
    startRun("flat");
    const int frames = 120 * 60;
    for (int i = 0; i < frames; ++i) stepHoldingTheChaserBack();
    BaseHero* hero = run->getHero();
    EXPECT_FALSE(hero->getSiWang());
    EXPECT_FALSE(run->getGameOver()->isVisible());
    EXPECT_EQ(hero->getCurrentState(), BaseHero::RUN);
    EXPECT_FLOAT_EQ(hero->getPositionY(), kGroundTop + hero->getSize(85, 85).height / 2);
}

// Every segment moves by its own rounded step: over minutes of a speeding world, the ground of
// two segments must still meet without a sliver of sky between them.
TEST_F(RunRing, SegmentsStillMeetAfterMinutesOfScrolling) {
    startRun("flat");
    float widestGap = 0;
    for (int frame = 0; frame < 120 * 60; ++frame) {
        stepHoldingTheChaserBack();
        for (const MyTiledMap* segment : run->getSegments()) {
            const MyTiledMap* before = segment->getPreMap();
            if (before->getPositionX() > segment->getPositionX()) continue;  // the ring's seam
            const float gap = segment->getPositionX() - (before->getPositionX() + before->getContentSize().width);
            widestGap = std::max(widestGap, std::abs(gap));
        }
    }
    EXPECT_EQ(widestGap, 0.0f);
}

// The opening fixture's ring is four flat segments whose first two are the opening: the first
// lap passes all four, every later one only the last two.
TEST_F(RunRing, LaterLapsLeaveTheOpeningOut) {
    startRun("opening");
    std::vector<const MyTiledMap*> listed(run->getSegments().begin(), run->getSegments().end());
    ASSERT_EQ(listed.size(), 4u);
    auto indexOf = [&](const MyTiledMap* s) { return int(std::find(listed.begin(), listed.end(), s) - listed.begin()); };

    std::vector<int> passed;  // segments in the order the hero enters them
    for (int frame = 0; frame < 60 * 60 && passed.size() < 8; ++frame) {
        stepHoldingTheChaserBack();
        const int at = indexOf(run->getHero()->currentMap);
        if (passed.empty() || passed.back() != at) passed.push_back(at);
    }
    EXPECT_EQ(passed, (std::vector<int>{0, 1, 2, 3, 2, 3, 2, 3}));
    // The run keeps only the later laps' ring, closed on itself.
    const eng::RefVector<MyTiledMap>& ring = run->getSegments();
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_EQ(ring.at(1)->getNextMap(), ring.at(0));
    EXPECT_EQ(ring.at(0)->getPreMap(), ring.at(1));
    EXPECT_FALSE(run->getHero()->getSiWang());
}
