/*
 * Checks how quads become draw batches and that the savings never change the picture. Most tests
 * feed quads straight into a BatchBuilder with an 800 x 480 view and inspect the resulting
 * batches; the last one renders sprites and counts draw calls. Three decisions are covered:
 * whether a quad is dropped, whether it can be drawn without blending, and whether it can join an
 * earlier batch with the same texture. The builder keeps its batches between calls, so each table
 * case clears it first.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/BatchBuilder.h"
#include "engine/render/Sprite.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;
using namespace rendertest;

namespace {

// Serves both as a vertex colour, to fade a quad out completely, and as a texel colour, to make an
// image with nothing visible in it.
constexpr Color4B kSeeThrough{255, 255, 255, 0};

/// A quad of `texture` (whole image) over [x0, x1] × [y0, y1] with one vertex colour.
struct Quad {
    float x0, y0, x1, y1;
    Color4B color = kWhite;
};

// Corners come in the order lower left, lower right, upper left, upper right. Here v is 1 at the
// bottom and 0 at the top because image rows count down while y counts up.
std::array<Vertex, 4> corners(const Quad& q) {
    const float xs[4] = {q.x0, q.x1, q.x0, q.x1}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
    const float us[4] = {0, 1, 0, 1}, vs[4] = {1, 1, 0, 0};
    std::array<Vertex, 4> v;
    for (int i = 0; i < 4; ++i) v[size_t(i)] = Vertex{xs[i], ys[i], q.color, us[i], vs[i]};
    return v;
}

// Two triangles that share the diagonal between corners 1 and 2, both counter-clockwise when y
// points up.
const int kQuad[6] = {0, 1, 2, 2, 1, 3};

class BatchBuilderTest : public CanvasTest {
protected:
    void SetUp() override {
        // An override replaces the base version, so the canvas setup has to be called by hand.
        CanvasTest::SetUp();
        builder.setView(Rect(0, 0, 800, 480));
    }
    void add(Texture2D* texture, Quad q, BlendMode blend = BlendMode::Alpha) {
        // The corner array is a temporary that ends with this statement, so the builder cannot
        // hold on to the pointer.
        builder.add(texture, corners(q).data(), 4, kQuad, 6, blend);
    }
    BatchBuilder builder;
};

// A quad is dropped when it lies outside the view, is fully faded or has no visible texel. Of the
// rest, Alpha turns into Opaque only if image and vertex colour are both fully opaque, so an alpha
// of 200 keeps blending. Additive stays as asked, since it adds to what lies beneath even when
// opaque.
TEST_F(BatchBuilderTest, DropsWhatNoPixelShowsAndDrawsOpaqueTexelsUnblended) {
    Image holed;  // 2×1: one opaque texel, one see-through
    holed.width = 2;
    holed.height = 1;
    holed.rgba = {255, 0, 0, 255, 255, 0, 0, 0};
    Texture2D* half = TextureCache::getInstance().addImage(std::move(holed), "half");
    Texture2D* solid = solidTexture(kRed, 4, 4, "solid");
    Texture2D* clear = solidTexture(kSeeThrough, 4, 4, "clear");
    struct Case {
        const char* name;
        Texture2D* texture;
        Quad quad;
        BlendMode asked;
        // A quad starting at x 800 shares only its edge with the view and counts as outside,
        // whereas one reaching from -20 to 5 is kept.
        int batches;  // 0: dropped
        BlendMode drawn;
    };
    Color4B faded = kWhite;
    faded.a = 200;
    const std::vector<Case> cases = {
        {"opaque image, unfaded", solid, {10, 10, 50, 50}, BlendMode::Alpha, 1, BlendMode::Opaque},
        {"opaque image, faded", solid, {10, 10, 50, 50, faded}, BlendMode::Alpha, 1, BlendMode::Alpha},
        {"opaque image, additive", solid, {10, 10, 50, 50}, BlendMode::Additive, 1, BlendMode::Additive},
        {"plain colour, unfaded", nullptr, {10, 10, 50, 50}, BlendMode::Alpha, 1, BlendMode::Opaque},
        {"image with a see-through texel", half, {10, 10, 50, 50}, BlendMode::Alpha, 1, BlendMode::Alpha},
        {"partly on screen", solid, {-20, -20, 5, 5}, BlendMode::Alpha, 1, BlendMode::Opaque},
        {"left of the view", solid, {-50, 10, -10, 50}, BlendMode::Alpha, 0, BlendMode::Alpha},
        {"right of the view, touching its edge", solid, {800, 10, 850, 50}, BlendMode::Alpha, 0, BlendMode::Alpha},
        {"above the view", solid, {10, 500, 50, 550}, BlendMode::Alpha, 0, BlendMode::Alpha},
        {"fully faded", solid, {10, 10, 50, 50, kSeeThrough}, BlendMode::Alpha, 0, BlendMode::Alpha},
        {"image with no visible texel", clear, {10, 10, 50, 50}, BlendMode::Alpha, 0, BlendMode::Alpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.clear();
        add(c.texture, c.quad, c.asked);
        ASSERT_EQ(int(builder.size()), c.batches);
        // With no batch there is nothing for begin to point at. The drawn mode in those rows is a
        // filler and goes unchecked.
        if (c.batches == 0) continue;
        EXPECT_EQ(builder.begin()->blend, c.drawn);
        EXPECT_EQ(builder.begin()->indices.size(), 6u);
    }
}

// Each texel is a quarter of u. A smoothing filter mixes in the neighbour at the border of the
// drawn part, so the third texel, u 0.5 to 0.75, can pick up transparency from the fourth although
// it is opaque itself. The first two texels border only on the opaque third.
TEST_F(BatchBuilderTest, TexelsAreDrawnUnblendedOnlyWhenTheFilterMeetsNoSeeThroughNeighbour) {
    Image strip;  // 4×1: three opaque texels, then a see-through one
    strip.width = 4;
    strip.height = 1;
    strip.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0};
    Texture2D* texture = TextureCache::getInstance().addImage(std::move(strip), "strip");
    struct Case {
        const char* name;
        float u0, u1;
        BlendMode drawn;
    };
    const std::vector<Case> cases = {
        {"first texel, an opaque neighbour", 0, 0.25f, BlendMode::Opaque},
        {"first two texels", 0, 0.5f, BlendMode::Opaque},
        {"third texel, next to the see-through one", 0.5f, 0.75f, BlendMode::Alpha},
        {"the see-through texel", 0.75f, 1, BlendMode::Alpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.clear();
        std::array<Vertex, 4> quad = corners({10, 10, 50, 50});
        // Maps the full-width quad to the wanted part of the strip. Comparing with zero exactly
        // works because corners writes plain 0 and 1.
        for (Vertex& v : quad) v.u = v.u == 0 ? c.u0 : c.u1;
        builder.add(texture, quad.data(), 4, kQuad, 6, BlendMode::Alpha);
        ASSERT_EQ(builder.size(), 1u);
        EXPECT_EQ(builder.begin()->blend, c.drawn);
    }
}

// Joining draws the later quad before the one in between, which is harmless only if they share no
// area. The later quad starts at x 140: one ending at 140 merely touches it and the two red quads
// merge, one reaching 170 covers part of it and forces a third batch.
TEST_F(BatchBuilderTest, ARunJoinsAnEarlierBatchOnlyWhenNothingBetweenOverlapsIt) {
    Texture2D* a = solidTexture(kRed, 4, 4, "a");
    Texture2D* b = solidTexture(kGreen, 4, 4, "b");
    struct Case {
        const char* name;
        Quad between;  // drawn with b between two quads of a
        size_t batches;
    };
    const std::vector<Case> cases = {
        {"apart", {300, 10, 340, 50}, 2},
        {"touching the later quad only at an edge", {100, 10, 140, 50}, 2},
        {"overlapping the later quad", {130, 10, 170, 50}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.clear();
        add(a, {10, 10, 50, 50});
        add(b, c.between);
        add(a, {140, 10, 180, 50});
        ASSERT_EQ(builder.size(), c.batches);
        EXPECT_EQ(builder.begin()->texture, a);
        // Joined, the first batch holds both quads of a, 12 indices, and b comes last. Otherwise
        // it holds one quad and the last batch is the second a.
        EXPECT_EQ(builder.begin()->indices.size(), c.batches == 2 ? 12u : 6u);
        EXPECT_EQ((builder.end() - 1)->texture, c.batches == 2 ? b : a);
    }
}

// Index 7 does not exist among four vertices, so its whole triangle goes and the other two stay.
// Their six indices use corners 1 and 2 twice, yet the batch holds four vertices.
TEST_F(BatchBuilderTest, BadIndicesAreSkippedAndSharedVerticesCopiedOnce) {
    Texture2D* a = solidTexture(kRed, 4, 4, "a");
    const int indices[9] = {0, 1, 2, 2, 1, 3, 0, 1, 7};
    builder.add(a, corners({10, 10, 50, 50}).data(), 4, indices, 9, BlendMode::Alpha);
    ASSERT_EQ(builder.size(), 1u);
    EXPECT_EQ(builder.begin()->vertices.size(), 4u);
    EXPECT_EQ(builder.begin()->indices, (std::vector<int>{0, 1, 2, 2, 1, 3}));
}

// The pixel probes sit in the overlaps, where a wrong order would show: x 110 lies under both the
// first red and the green, x 130 under both the green and the second red.
TEST_F(BatchBuilderTest, ReorderedBatchesDrawTheSamePicture) {
    // red, green over part of it, red again over the green, and a far red that may move back
    Texture2D* red = solidTexture(kRed, 40, 40, "red");
    Texture2D* green = solidTexture(kGreen, 40, 40, "green");
    auto sprite = [](Texture2D* texture, float x) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(x, 100);
        return s;
    };
    RefPtr<Node> root = Node::create();
    root->addChild(sprite(red, 100));    // 80..120
    root->addChild(sprite(green, 120));  // 100..140
    root->addChild(sprite(red, 140));    // 120..160
    root->addChild(sprite(red, 400));
    // Clears the counter so that it covers this one render.
    canvas.renderer().resetDrawCallCount();
    canvas.render(root);
    EXPECT_EQ(canvas.renderer().getDrawCallCount(), 3);  // the far one joined the last red
    EXPECT_TRUE(near(canvas.pixelAt({90, 100}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({110, 100}), kGreen));
    EXPECT_TRUE(near(canvas.pixelAt({130, 100}), kRed));  // on top of the green
    EXPECT_TRUE(near(canvas.pixelAt({400, 100}), kRed));
}

}  // namespace
