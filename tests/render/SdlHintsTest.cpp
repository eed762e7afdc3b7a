/*
 * Checks which thread count the software rasteriser is given for a number of cores, and that a
 * count already set in the environment wins.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/SdlHints.h"

using namespace eng;

namespace {

TEST(SdlHintsTest, SoftwareRasteriserGetsMoreThreadsOnlyOnTwoOrThreeCores) {
    struct Case {
        int cores, threads;
    };
    // 0 cores: the count is unknown; 1: llvmpipe rasterises on the calling thread, best left so.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 4}, Case{3, 4}, Case{4, 0}, Case{15, 0}})
        EXPECT_EQ(softwareRasteriserThreads(c.cores), c.threads) << c.cores << " cores";
}

TEST(SdlHintsTest, UsersOwnRasteriserThreadCountIsKept) {
    const char* before = std::getenv("LP_NUM_THREADS");
    // Copied at once, because setenv may invalidate the pointer; afterwards it is only tested for
    // null.
    const std::string saved = before ? before : "";
    setenv("LP_NUM_THREADS", "7", 1);
    chooseSoftwareRasteriserThreads();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
    if (before) setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else unsetenv("LP_NUM_THREADS");
}

}  // namespace
