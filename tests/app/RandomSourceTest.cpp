#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;  // seconds

std::vector<long> drawAfterReseed() {
    srand48(static_cast<long>(eng::Clock::now()));
    return {lrand48(), lrand48(), lrand48()};
}

TEST(AppRandomSource, VirtualClockMakesReseedsRepeatable) {
    eng::Clock::useVirtual(1000);
    EXPECT_TRUE(eng::Clock::isVirtual());
    for (int i = 0; i < 59; ++i) eng::Clock::advance(kFrame);
    EXPECT_EQ(eng::Clock::now(), 1000);
    eng::Clock::advance(kFrame);  // sixty frames make exactly one second
    EXPECT_EQ(eng::Clock::now(), 1001);
    EXPECT_EQ(eng::Clock::nowMillis(), 1001000);
    const auto first = drawAfterReseed();

    // A replay with the same seed and the same frames reseeds identically.
    eng::Clock::useVirtual(1000);
    for (int i = 0; i < 60; ++i) eng::Clock::advance(kFrame);
    EXPECT_EQ(drawAfterReseed(), first);

    eng::Clock::useWallClock();
    EXPECT_FALSE(eng::Clock::isVirtual());
    eng::Clock::advance(3600);  // ignored by the wall clock
    EXPECT_LE(std::abs(eng::Clock::now() - std::time(nullptr)), 1);
}

}  // namespace
