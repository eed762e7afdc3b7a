/*
 * Checks how an 800x480 design area is fitted into a window and how a window pixel is mapped back.
 * Exact scales each axis on its own; Letterbox uses the smaller of the two ratios for both axes
 * and halves the leftover space between two bars.
 */
#include <gtest/gtest.h>

#include "engine/app/ScreenFit.h"

using eng::FitMode;
using eng::ScreenFit;

TEST(ScreenFit, ExactStretchesEachAxisAndLetterboxCentresBetweenBars) {
    const struct {
        // Shown by SCOPED_TRACE, so a failure names its row. Letterbox on 1024x768: min(1.28, 1.6)
        // = 1.28, height 480 * 1.28 = 614.4, top (768 - 614.4) / 2 = 76.8.
        const char* name;
        float w, h;
        FitMode mode;
        ScreenFit expected;  // scaleX, scaleY, left, top, width, height
    } cases[] = {
        {"design size", 800, 480, FitMode::Letterbox, {1, 1, 0, 0, 800, 480}},
        {"exact on 4:3", 1024, 768, FitMode::Exact, {1.28f, 1.6f, 0, 0, 1024, 768}},
        {"letterbox on 4:3: bars above and below", 1024, 768, FitMode::Letterbox, {1.28f, 1.28f, 0, 76.8f, 1024, 614.4f}},
        {"letterbox on 16:9: bars left and right", 1920, 1080, FitMode::Letterbox, {2.25f, 2.25f, 60, 0, 1800, 1080}},
        {"a window of no size", 0, 480, FitMode::Letterbox, {1, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenFit f = ScreenFit::compute(eng::Size(800, 480), c.w, c.h, c.mode);
        EXPECT_FLOAT_EQ(f.scaleX, c.expected.scaleX);
        EXPECT_FLOAT_EQ(f.scaleY, c.expected.scaleY);
        EXPECT_FLOAT_EQ(f.left, c.expected.left);
        EXPECT_FLOAT_EQ(f.top, c.expected.top);
        EXPECT_FLOAT_EQ(f.width, c.expected.width);
        EXPECT_FLOAT_EQ(f.height, c.expected.height);
    }
}

TEST(ScreenFit, APixelMapsBackToTheDesignPointDrawnThere) {
    const ScreenFit f = ScreenFit::compute(eng::Size(800, 480), 1024, 768, FitMode::Letterbox);
    const eng::Vec2 centre = f.toDesign(512, 384);
    EXPECT_FLOAT_EQ(centre.x, 400);
    EXPECT_FLOAT_EQ(centre.y, 240);
    const eng::Vec2 topLeft = f.toDesign(0, 76.8f);  // the picture's top-left corner
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    // Window y grows downwards but design y grows upwards, so the picture's top edge is 480, not
    // 0.
    EXPECT_FLOAT_EQ(topLeft.y, 480);
    // The result is not clamped to the design area.
    EXPECT_GT(f.toDesign(512, 10).y, 480);  // in the top bar: above the design area
}
