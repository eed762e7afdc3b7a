/*
 * Creates text labels from bitmap fonts, a character strip and system fonts, and checks their
 * layout size and what they draw. Most tests place a label under a root node, render it to the
 * fixture's canvas and probe single pixels, with y growing upwards. The raster scale test instead
 * hands the label a recording renderer and a counting rasteriser, since texture sizes and repeated
 * work do not show in pixels. The raster scale and the platform's rasteriser are static state
 * shared by all labels, so a test that swaps the rasteriser has to put one back.
 */
#include "engine/render/Label.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/render/LabelAtlas.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;
using namespace rendertest;

namespace {

using Labels = CanvasTest;

TEST_F(Labels, BitmapFontContentSizeFollowsAdvanceKerningAndLines) {
    // Glyphs 8 wide with advance 9; "12" is kerned 2 closer; lines are 16 high.
    struct Case {
        const char* text;
        Size size;
    };
    // Two '1' glyphs give 2 × 9 = 18, and "12" gives 18 − 2 = 16. With several lines the widest
    // one sets the width and the heights add up, so "1\n11" is 18 by 32.
    const Case cases[] = {
        {"1", Size(9, 16)},
        {"11", Size(18, 16)},
        {"12", Size(16, 16)},
        {"1\n11", Size(18, 32)},
        {"", Size(0, 0)},
    };
    // One label takes all the texts in turn, so each setString must work out the size afresh, also
    // when the text shrinks to nothing.
    Label* label = Label::createWithBMFont("render/font.fnt", "1");
    ASSERT_NE(label, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->setString(c.text);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getContentSize(), c.size);
    }
}

// The box reaches from y 92 to 108, and y grows upwards. The font's yoffset counts down from the
// line top, so the glyph tops lie at 108 − 2 = 106 and their feet at 94.
TEST_F(Labels, BitmapFontGlyphsLandBelowTheirLineTopInTheLabelColour) {
    Label* label = Label::createWithBMFont("render/font.fnt", "12");
    ASSERT_NE(label, nullptr);
    label->setPosition(100, 100);  // anchor (0.5, 0.5): the 16 × 16 box starts at (92, 92)
    label->setColor(Color3B{255, 0, 0});
    RefPtr<Node> root = Node::create();
    root->addChild(label);
    canvas.render(root);
    EXPECT_TRUE(near(canvas.pixelAt({96, 100}), kRed));    // '1' spans x 92..100, y 94..106
    EXPECT_TRUE(near(canvas.pixelAt({104, 100}), kRed));   // '2', kerned: x 100..108
    // The column x = 96 runs through the middle of '1', so black here can only come from the
    // glyph's vertical placement.
    EXPECT_TRUE(near(canvas.pixelAt({96, 93}), kBlack));   // 2 rows of line below the glyphs
    EXPECT_TRUE(near(canvas.pixelAt({96, 107}), kBlack));  // yoffset 2 from the top of the line
}

// A character's cell is its distance from the first char: '1' is cell 1 and '9' is cell 9, while
// 'a' is 49 places past '0'. It draws nothing but still takes up its 4 units, so three characters
// are 12 wide. With the anchor at (0, 0) the cells start at x 200, 204 and 208, and the probes hit
// their centres.
TEST_F(Labels, CharacterMapCellsAreReadFromTheStripFromItsFirstChar) {
    LabelAtlas* label = LabelAtlas::create("19a", "render/digits.png", 4, 8, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(label->getContentSize(), Size(12, 8));
    label->setPosition(200, 200);
    RefPtr<Node> root = Node::create();
    root->addChild(label);
    canvas.render(root);
    // Cell k is grey 20 + 25k: '1' → 45, '9' → 245; 'a' is outside the map and left blank.
    EXPECT_TRUE(near(canvas.pixelAt({202, 204}), Color4B{45, 45, 45, 255}));
    EXPECT_TRUE(near(canvas.pixelAt({206, 204}), Color4B{245, 245, 245, 255}));
    EXPECT_TRUE(near(canvas.pixelAt({210, 204}), kBlack));
    label->setString("0");
    EXPECT_EQ(label->getContentSize(), Size(4, 8));
}

TEST_F(Labels, ChineseSystemFontTextIsDrawnInsideItsBox) {
    const float kSize = 32;
    Label* label = Label::createWithSystemFont("您已经满级", "Arial", kSize);
    ASSERT_NE(label, nullptr);
    // Five full-width glyphs: a font without them would draw narrow placeholder boxes.
    EXPECT_GE(label->getContentSize().width, 5 * kSize * 0.9f);
    EXPECT_GE(label->getContentSize().height, kSize);
    label->setPosition(400, 240);
    RefPtr<Node> root = Node::create();
    root->addChild(label);
    canvas.render(root);

    // The root node is not moved, so the box in its parent's units is also the box on the canvas.
    const Rect box = label->getBoundingBox();
    int lit = 0, total = 0, outside = 0;
    // Samples are taken at half units, the centres of the pixels. Only a red value above 64 counts
    // as lit, which leaves out the faintest edge pixels.
    for (float y = box.getMinY() + 0.5f; y < box.getMaxY(); y += 1) {
        for (float x = box.getMinX() + 0.5f; x < box.getMaxX(); x += 1) {
            ++total;
            lit += canvas.pixelAt({x, y}).r > 64;
        }
    }
    // Scans the full canvas width two units above the box, where text that overflows upwards would
    // show.
    for (float x = 0.5f; x < 800; x += 1) outside += canvas.pixelAt({x, box.getMaxY() + 2}).r > 64;
    // More than a twentieth of the box must be lit: of 160 by 32 samples, 5120 in all, that means
    // over 256.
    EXPECT_GT(lit, total / 20);
    EXPECT_EQ(outside, 0);

    const float before = label->getContentSize().width;
    label->setString("米大叔");
    EXPECT_LT(label->getContentSize().width, before);
}

TEST_F(Labels, SystemFontTextIsRasterisedOnceAtTheOutputScaleWithItsSizeKept) {
    // What a label hands the renderer: its texture and where its quad lands.
    struct Capture final : Renderer {
        Texture2D* texture = nullptr;
        // The bounds start inside out, so the first vertex sets all four of them.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        void drawTriangles(Texture2D* t, const Vertex* v, int count, const int*, int, BlendMode) override {
            texture = t;
            for (int i = 0; i < count; ++i) {
                minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
                minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
            }
        }
        void flush() override {}
        int getDrawCallCount() const override { return 0; }
        void resetDrawCallCount() override {}
    };
    // The platform's rasteriser, counting the pictures it makes.
    struct Counting final : TextRasterizer {
        SdlTextRasterizer real;
        int rasterized = 0;
        bool rasterize(const std::string& t, const std::string& f, float size, Image& out) override {
            ++rasterized;
            return real.rasterize(t, f, size, out);
        }
        // Measuring is passed on without being counted, as it makes no picture.
        bool measure(const std::string& t, const std::string& f, float size, int& w, int& h) override {
            return real.measure(t, f, size, w, h);
        }
    };
    auto counting = std::make_shared<Counting>();
    // Installed before the label exists, because creating it already rasterises once and that
    // picture is counted too.
    Platform::setTextRasterizer(counting);
    struct Restore {
        // Runs on every way out of the test, also when an ASSERT returns early, so later tests do
        // not draw through the counter.
        ~Restore() { Platform::setTextRasterizer(std::make_shared<SdlTextRasterizer>()); }
    } restore;

    Label* label = Label::createWithSystemFont("您已经满级 Lv.3\nMax", "Arial", 32);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(counting->rasterized, 1);
    const Size size = label->getContentSize();
    // Neighbouring scales differ, so each round needs exactly one new picture, and 2.25 covers a
    // scale that is not whole. A label 100 units wide would get a texture of about 225 pixels
    // there, give or take 4.5, while its quad stays 100 wide.
    for (float scale : {3.0f, 2.0f, 2.25f, 1.0f}) {
        SCOPED_TRACE(scale);
        Label::setRasterScale(scale);
        // Cleared after the scale is set, so the one picture expected below has to be made by the
        // draws.
        counting->rasterized = 0;
        Capture drawn;
        label->draw(drawn, AffineTransform::identity(), 255);
        label->draw(drawn, AffineTransform::identity(), 255);  // the same scale: nothing again
        EXPECT_EQ(counting->rasterized, 1);
        ASSERT_NE(drawn.texture, nullptr);
        EXPECT_EQ(label->getContentSize(), size);  // layout never moves
        EXPECT_NEAR(float(drawn.texture->getPixelsWide()), size.width * scale, 2 * scale);
        EXPECT_NEAR(float(drawn.texture->getPixelsHigh()), size.height * scale, 2 * scale);
        EXPECT_FLOAT_EQ(drawn.maxX - drawn.minX, size.width);
        EXPECT_FLOAT_EQ(drawn.maxY - drawn.minY, size.height);
    }
    // A scale past the maximum is cut down to it and not refused.
    Label::setRasterScale(40);
    EXPECT_EQ(Label::getRasterScale(), Label::kMaxRasterScale);
}

TEST_F(Labels, BrokenOrMissingBitmapFontsGiveNoLabelAndOneLine) {
    for (const char* file : {"render/broken.fnt", "render/outofrange.fnt", "render/nosuch.fnt", "render/atlas.plist"}) {
        SCOPED_TRACE(file);
        // Cleared for each file, so the counts below belong to this attempt alone.
        logLines.clear();
        EXPECT_EQ(Label::createWithBMFont(file, "12"), nullptr);
        EXPECT_EQ(logLines.size(), 1u);
        EXPECT_EQ(logLinesWith(file), 1);
    }
}

}  // namespace
