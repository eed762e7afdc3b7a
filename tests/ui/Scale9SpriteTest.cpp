/*
 * Draws a nine-part sprite offscreen and reads pixels back to see which part of the picture landed
 * where. The source picture has nine differently coloured squares, so one pixel's colour tells
 * which region was drawn there. The stretching test runs twice, with the picture stored upright
 * and rotated in its atlas, and both runs must look the same. The remaining tests cover a box too
 * small for the corners, and loading from files or missing names.
 */
#include "engine/render/Scale9Sprite.h"

#include "tests/ui/UiTestSupport.h"

namespace {

using eng::Color4B;
using eng::Vec2;

// A 30 × 30 picture cut in thirds, each tenth-square its own colour: row-major from the top-left.
const Color4B kRegion[3][3] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
    {{255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}},
    {{128, 0, 0, 255}, {0, 128, 0, 255}, {0, 0, 128, 255}},
};
constexpr int kPicture = 30;

// Both coordinates must lie in 0 to 29, or the table is read out of bounds; atlasFrame checks this
// first. For example (25, 12) gives row 1, column 2.
Color4B pictureAt(int x, int yTop) { return kRegion[yTop / 10][x / 10]; }

// The picture as an atlas frame at (4, 2), stored as it stands or turned 90° clockwise.
eng::SpriteFrame* atlasFrame(bool rotated) {
    constexpr int ox = 4, oy = 2;
    eng::Texture2D* atlas = uitest::paintTexture(48, 40, [&](int ax, int ay) -> Color4B {
        // Works backwards from an atlas pixel to the picture pixel stored there. When turned
        // clockwise, the picture's top-left pixel sits at the stored square's top-right: atlas
        // (33, 2) gives x = 2 - 2 = 0 and yTop = 29 - (33 - 4) = 0.
        const int x = rotated ? ay - oy : ax - ox;
        const int yTop = rotated ? kPicture - 1 - (ax - ox) : ay - oy;
        // White appears nowhere in the picture, so a frame read from the wrong place in the atlas
        // shows up as a wrong colour.
        if (x < 0 || yTop < 0 || x >= kPicture || yTop >= kPicture) return {255, 255, 255, 255};
        return pictureAt(x, yTop);
    });
    return eng::SpriteFrame::create(atlas, eng::Rect(ox, oy, kPicture, kPicture), rotated, Vec2(),
                                    eng::Size(kPicture, kPicture));
}

// The parameter says whether the picture is stored rotated.
class Scale9SpriteTest : public uitest::UiStageTest, public ::testing::WithParamInterface<bool> {};

// Stretched to 200 × 100 at (100, 100): corners stay 10 × 10, edges and centre fill the rest.
TEST_P(Scale9SpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    eng::SpriteFrameCache::getInstance().addSpriteFrame(atlasFrame(GetParam()), "panel.png");
    eng::Scale9Sprite* panel = eng::Scale9Sprite::createWithSpriteFrameName("panel.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), eng::Size(kPicture, kPicture));
    // With the anchor at the bottom-left the box covers x 100 to 300 and y 100 to 200, so the
    // probes can be read as plain stage coordinates.
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(Vec2(100, 100));
    panel->setPreferredSize(eng::Size(200, 100));
    scene->addChild(panel);

    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    canvas.render(scene);

    struct Probe { Vec2 at; int row, col; };
    // Stage y runs upwards, so picture row 0 is found near y 195. The probes at x 112 and y 112
    // lie just past a 10-unit corner; if the whole picture were scaled, the corner would be about
    // 67 × 33 and they would show its colour.
    const Probe probes[] = {
        {{105, 195}, 0, 0}, {{112, 195}, 0, 1}, {{288, 195}, 0, 1}, {{295, 195}, 0, 2},  // top row
        {{105, 150}, 1, 0}, {{200, 150}, 1, 1}, {{295, 150}, 1, 2},                      // middle row
        {{105, 105}, 2, 0}, {{105, 112}, 1, 0}, {{200, 105}, 2, 1}, {{295, 105}, 2, 2},  // bottom row
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(p.at), kRegion[p.row][p.col]))
            << "at (" << p.at.x << ", " << p.at.y << ") expected region " << p.row << "," << p.col;
    }
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(95, 150)), Color4B{0, 0, 0, 255})) << "drawn outside its box";
}

INSTANTIATE_TEST_SUITE_P(AtlasStorage, Scale9SpriteTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rotated" : "Upright"; });


// TEST_P bodies need a parameter, so the tests without one get a fixture of their own.
class Scale9SpriteEdgeTest : public uitest::UiStageTest {};

TEST_F(Scale9SpriteEdgeTest, SmallerThanItsCornersTheCornersShrinkInProportion) {
    eng::SpriteFrameCache::getInstance().addSpriteFrame(atlasFrame(false), "panel.png");
    eng::Scale9Sprite* panel = eng::Scale9Sprite::createWithSpriteFrameName("panel.png");
    ASSERT_NE(panel, nullptr);
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(Vec2(100, 100));
    // Two corners need 20 units but the box has 10, so each shrinks to 5. The top-left corner then
    // covers x 100 to 105 and y 105 to 110, which holds the first probe, and the last probe lies
    // just right of the box.
    panel->setPreferredSize(eng::Size(10, 10));
    scene->addChild(panel);
    eng::OffscreenCanvas canvas;
    canvas.render(scene);
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(102, 108)), kRegion[0][0]));
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(108, 102)), kRegion[2][2]));
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(112, 102)), Color4B{0, 0, 0, 255}));
}

TEST_F(Scale9SpriteEdgeTest, FromAFileAndFromMissingPictures) {
    eng::Scale9Sprite* fromFile = eng::Scale9Sprite::create("dot.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getOriginalSize(), eng::Size(8, 8));
    EXPECT_TRUE(logLines.empty());

    EXPECT_EQ(eng::Scale9Sprite::createWithSpriteFrameName("nowhere.png"), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(eng::Scale9Sprite::create("nowhere.png"), nullptr);
    // The log isn't cleared in between, so the count shows that each failed load adds exactly one
    // line.
    EXPECT_EQ(logLines.size(), 2u);
}

}  // namespace
