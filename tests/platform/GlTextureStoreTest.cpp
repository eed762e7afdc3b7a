#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/GlTextureStore.h"

namespace {

// Two pixels, so a stride mistake shows as well as a swapped channel.
TEST(GlTextureStore, CopiesPixelsBlueFirstKeepingGreenAndAlpha) {
    const std::vector<uint8_t> rgba = {10, 20, 30, 40, 50, 60, 70, 80};
    std::vector<uint8_t> bgra(rgba.size(), 0);
    eng::copyBlueFirst(rgba.data(), bgra.data(), 2);
    EXPECT_EQ(bgra, (std::vector<uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));
}

}  // namespace
