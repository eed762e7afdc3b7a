/*
 * Feeds textured quads to a batch builder and checks which batches come out, in what order, with
 * which blend mode and geometry. Some tests read the batches straight after adding, to check
 * dropping, blend choice and joining; those about covered quads, view coverage and cutting call
 * finish() first. One builder serves all the cases of a test, so each case clears it before
 * adding. Most expectations rest on the corner order and texture directions that the quad helper
 * sets up, with y pointing up and v running down the image. One test draws sprites through the
 * canvas and checks pixels instead.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/BatchBuilder.h"
#include "engine/render/Sprite.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;
using namespace rendertest;

namespace {

// White with zero alpha, so that alpha alone is what makes a quad or a texture invisible.
constexpr Color4B kSeeThrough{255, 255, 255, 0};

/// A quad of `texture` (whole image) over [x0, x1] × [y0, y1] with one vertex colour.
struct Quad {
    float x0, y0, x1, y1;
    Color4B color = kWhite;
};

// Gives the corners in the order bottom left, bottom right, top left, top right. The bottom pair
// gets v = 1 and the top pair v = 0, because y grows upwards while v grows down the image. Later
// tests rely on the values being exactly 0 or 1 when they swap in other texture coordinates, and
// on corner 3 being the top right one.
std::array<Vertex, 4> corners(const Quad& q) {
    const float xs[4] = {q.x0, q.x1, q.x0, q.x1}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
    const float us[4] = {0, 1, 0, 1}, vs[4] = {1, 1, 0, 0};
    std::array<Vertex, 4> v;
    for (int i = 0; i < 4; ++i) v[size_t(i)] = Vertex{xs[i], ys[i], q.color, us[i], vs[i]};
    return v;
}

// Two triangles, 0-1-2 and 2-1-3, that share the diagonal from bottom right to top left and fill
// the rectangle without overlapping.
const int kQuad[6] = {0, 1, 2, 2, 1, 3};

class BatchBuilderTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // The edges 0, 800, 0 and 480 are what the off-screen, trimming and coverage cases are
        // measured against. It is set once per test, so it has to outlast every clear() between
        // cases.
        builder.setView(Rect(0, 0, 800, 480));
    }
    void add(Texture2D* texture, Quad q, BlendMode blend = BlendMode::Alpha) {
        // The corner array is a temporary that dies at the end of this statement, so the builder
        // cannot hold on to the pointer.
        builder.add(texture, corners(q).data(), 4, kQuad, 6, blend);
    }
    BatchBuilder builder;
};

// A drop shows as zero batches. Alpha blending turns into opaque drawing only if neither the image
// nor the vertex colour lets anything through, while additive stays additive even for an opaque
// image. Touching the view's edge at x = 800 does not count as being on screen.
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
        int batches;  // 0: dropped
        // Not looked at when the quad is expected to be dropped.
        BlendMode drawn;
    };
    Color4B faded = kWhite;
    // Between 0 and 255 on purpose: it needs blending, yet is not invisible and so is not dropped.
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
        // With no batch there is nothing for begin() to point at.
        if (c.batches == 0) continue;
        EXPECT_EQ(builder.begin()->blend, c.drawn);
        EXPECT_EQ(builder.begin()->indices.size(), 6u);
    }
}

// Each texel is 0.25 wide in u. Filtering at an edge mixes in the texel beyond it, so a quad over
// 0..0.5 reaches the third texel, still opaque, while one over 0.5..0.75 reaches the see-through
// fourth and has to be blended although its own texel is opaque.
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
        // Uses the 0 and 1 from corners() as markers for left and right, so the exact comparison
        // is sound; v still spans the whole image.
        for (Vertex& v : quad) v.u = v.u == 0 ? c.u0 : c.u1;
        builder.add(texture, quad.data(), 4, kQuad, 6, BlendMode::Alpha);
        ASSERT_EQ(builder.size(), 1u);
        EXPECT_EQ(builder.begin()->blend, c.drawn);
    }
}

// The order of drawing is a, b, a. The second a may move back into the first batch only if b does
// not lie under it, otherwise b would end up on top. In the last case b spans 130..170 and the
// later a starts at 140, so they share 140..170 and three batches remain; with b ending at exactly
// 140 they share no area and two are enough.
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
        // Two quads of six indices when the later one joined, one quad when it did not.
        EXPECT_EQ(builder.begin()->indices.size(), c.batches == 2 ? 12u : 6u);
        // After a join b's batch comes last; without one the second a does.
        EXPECT_EQ((builder.end() - 1)->texture, c.batches == 2 ? b : a);
    }
}

TEST_F(BatchBuilderTest, BadIndicesAreSkippedAndSharedVerticesCopiedOnce) {
    Texture2D* a = solidTexture(kRed, 4, 4, "a");
    // The last triangle names vertex 7 of a list of four, so that whole triangle goes while the
    // two before it stay. Vertices 1 and 2 are used by both of those, and the batch still holds
    // four vertices, not six.
    const int indices[9] = {0, 1, 2, 2, 1, 3, 0, 1, 7};
    builder.add(a, corners({10, 10, 50, 50}).data(), 4, indices, 9, BlendMode::Alpha);
    ASSERT_EQ(builder.size(), 1u);
    EXPECT_EQ(builder.begin()->vertices.size(), 4u);
    EXPECT_EQ(builder.begin()->indices, (std::vector<int>{0, 1, 2, 2, 1, 3}));
}

TEST_F(BatchBuilderTest, ReorderedBatchesDrawTheSamePicture) {
    // red, green over part of it, red again over the green, and a far red that may move back
    Texture2D* red = solidTexture(kRed, 40, 40, "red");
    Texture2D* green = solidTexture(kGreen, 40, 40, "green");
    auto sprite = [](Texture2D* texture, float x) {
        Sprite* s = Sprite::createWithTexture(texture);
        // The position is the sprite's centre: 40 wide at x = 100 gives 80..120.
        s->setPosition(x, 100);
        return s;
    };
    RefPtr<Node> root = Node::create();
    root->addChild(sprite(red, 100));    // 80..120
    root->addChild(sprite(green, 120));  // 100..140
    root->addChild(sprite(red, 140));    // 120..160
    root->addChild(sprite(red, 400));
    // Reset first so the count below belongs to this one render.
    canvas.renderer().resetDrawCallCount();
    canvas.render(root);
    // The second red overlaps the green on 120..140 and so cannot go back to the first red's
    // batch, which leaves red, green, red.
    EXPECT_EQ(canvas.renderer().getDrawCallCount(), 3);  // the far one joined the last red
    EXPECT_TRUE(near(canvas.pixelAt({90, 100}), kRed));
    // Here the first red and the green overlap, and the green was drawn later.
    EXPECT_TRUE(near(canvas.pixelAt({110, 100}), kGreen));
    EXPECT_TRUE(near(canvas.pixelAt({130, 100}), kRed));  // on top of the green
    EXPECT_TRUE(near(canvas.pixelAt({400, 100}), kRed));
}

}  // namespace

namespace {

/// Triangles of all batches, after finish().
size_t trianglesLeft(BatchBuilder& builder) {
    size_t n = 0;
    // Three indices make a triangle, so an uncut quad adds 2.
    for (const BatchBuilder::Batch& b : builder) n += b.indices.size() / 3;
    return n;
}

}  // namespace

// A quad may go only if later opaque rectangles hide all of it, alone or together. Anything that
// lets it show through keeps it: a gap, a see-through texel, a fade, additive blending, or being
// drawn first. In the gap case the covers end at 149 and start at 150, which leaves a strip one
// unit wide of the quad's 100..200.
TEST_F(BatchBuilderTest, DropsWhatLaterOpaqueRectanglesCoverAndNothingElse) {
    Texture2D* under = solidTexture(kGreen, 4, 4, "under");
    Texture2D* solid = solidTexture(kRed, 4, 4, "solid");
    Image holed;  // 2×1: one opaque texel, one see-through
    holed.width = 2;
    holed.height = 1;
    holed.rgba = {255, 0, 0, 255, 255, 0, 0, 0};
    Texture2D* seeThrough = TextureCache::getInstance().addImage(std::move(holed), "see-through");
    Color4B faded = kWhite;
    faded.a = 200;
    struct Over {
        Texture2D* texture;
        Quad quad;
        BlendMode blend = BlendMode::Alpha;
    };
    struct Case {
        const char* name;
        std::vector<Over> over;  // drawn after the quad under test, which spans 100..200 both ways
        bool underKept;
        bool underLast = false;  // the quad under test is drawn after the others instead
        // Unfaded, the quad is drawn opaque like the later quad of the same image, so the cover
        // sits in the very batch the hidden triangles must be taken from.
        bool underOpaque = false;  // drawn unfaded, so it shares a batch with later quads of its image
    };
    const std::vector<Case> cases = {
        {"inside a later opaque quad", {{solid, {50, 50, 250, 250}}}, false},
        {"the same rectangle drawn again", {{solid, {100, 100, 200, 200}}}, false},
        {"later in its own batch", {{under, {50, 50, 250, 250}}}, false, false, true},
        {"plain colour over it", {{nullptr, {50, 50, 250, 250}}}, false},
        {"two later quads meeting along an edge", {{solid, {50, 50, 150, 250}}, {solid, {150, 50, 250, 250}}}, false},
        {"two later quads overlapping", {{solid, {50, 50, 250, 160}}, {solid, {50, 140, 250, 250}}}, false},
        {"partly covered", {{solid, {150, 50, 250, 250}}}, true},
        {"two later quads with a gap between", {{solid, {50, 50, 149, 250}}, {solid, {150, 50, 250, 250}}}, true},
        {"drawn after the opaque quad", {{solid, {50, 50, 250, 250}}}, true, true},
        {"a see-through image over it", {{seeThrough, {50, 50, 250, 250}}}, true},
        {"an opaque image faded over it", {{solid, {50, 50, 250, 250, faded}}}, true},
        {"an opaque image added over it", {{solid, {50, 50, 250, 250}, BlendMode::Additive}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.clear();
        // Faded by default, which puts it in an alpha batch apart from opaque quads of the same
        // image and lets the count below find it.
        const Quad tested{100, 100, 200, 200, c.underOpaque ? kWhite : faded};
        if (!c.underLast) add(under, tested);
        for (const Over& o : c.over) add(o.texture, o.quad, o.blend);
        if (c.underLast) add(under, tested);
        builder.finish();
        // The covering quads must all survive with two triangles each. For two covers and a hidden
        // quad that is 4, and with the quad kept it is 6.
        EXPECT_EQ(trianglesLeft(builder), 2 * c.over.size() + (c.underKept ? 2 : 0));
        size_t ownBatches = 0;  // a batch emptied by the drop goes too
        for (const BatchBuilder::Batch& b : builder) {
            EXPECT_FALSE(b.indices.empty());
            // Adds 1 for each alpha batch of the tested image; an opaque batch of that image
            // belongs to the cover or is shared with it, and is not counted.
            ownBatches += b.texture == under && b.blend == BlendMode::Alpha;
        }
        EXPECT_EQ(ownBatches, c.underKept && !c.underOpaque ? 1u : 0u);
    }
}

// Two triangles whose areas add up to the bounding box need not fill it. The halves 0-1-2 and
// 0-1-3 both stand on the bottom side, overlap there and leave the top open: the point (150, 190)
// of the lower quad lies in neither, so that quad must stay.
TEST_F(BatchBuilderTest, OnlyTrianglesThatFillARectangleTogetherCover) {
    Texture2D* under = solidTexture(kGreen, 4, 4, "under");
    const std::array<Vertex, 4> over = corners({50, 50, 250, 250});
    struct Case {
        const char* name;
        std::vector<int> indices;  // of the later opaque quad's corners
        bool underKept;
    };
    const std::vector<Case> cases = {
        {"split along a diagonal", {0, 1, 2, 2, 1, 3}, false},
        {"split along the other diagonal", {0, 1, 3, 0, 3, 2}, false},
        {"two halves sharing a side", {0, 1, 2, 0, 1, 3}, true},
        {"one half only", {0, 1, 2}, true},
    };
    Color4B faded = kWhite;
    faded.a = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.clear();
        add(under, {100, 100, 200, 200, faded});
        // Plain white without a texture is opaque, so only the choice of triangles decides whether
        // it covers.
        builder.add(nullptr, over.data(), 4, c.indices.data(), int(c.indices.size()), BlendMode::Alpha);
        builder.finish();
        // The first term is the cover's own triangles, 2 or 1 depending on the case; the second is
        // the tested quad if it stays.
        EXPECT_EQ(trianglesLeft(builder), c.indices.size() / 3 + (c.underKept ? 2 : 0));
    }
}

// The view counts as covered only when opaque quads leave no part of it open, so a sliver 0.1 wide
// between 399.9 and 400, or one open row at the bottom, is enough to fail. Quads may reach past
// the edges, and several may cover it together.
TEST_F(BatchBuilderTest, KnowsWhenOpaqueRectanglesCoverTheWholeView) {
    Texture2D* solid = solidTexture(kRed, 4, 4, "solid");
    Color4B faded = kWhite;
    faded.a = 200;
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        bool covers;
    };
    const std::vector<Case> cases = {
        {"one quad the size of the view", {{0, 0, 800, 480}}, true},
        {"one quad beyond every edge", {{-300, -10, 900, 500}}, true},
        {"two halves meeting", {{-10, 0, 400, 480}, {400, 0, 810, 480}}, true},
        {"two halves with a sliver between", {{-10, 0, 399.9f, 480}, {400, 0, 810, 480}}, false},
        {"one row short", {{0, 1, 800, 480}}, false},
        {"the view, faded", {{0, 0, 800, 480, faded}}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.clear();
        for (const Quad& q : c.quads) add(solid, q);
        builder.finish();
        // Asked after finish(), when all the quads of the frame are in.
        EXPECT_EQ(builder.coversView(), c.covers);
    }
}

TEST_F(BatchBuilderTest, BlendedQuadsAreCutDownToTheTexelsFilteringCanShow) {
    // 8×8 image, visible only in columns 1..2 and rows 5..6 (row 0 is the image's top)
    Image image;
    image.width = image.height = 8;
    image.rgba.assign(8 * 8 * 4, 0);
    // Sets only the alpha byte, the fourth of each texel: column 1 of row 5 is texel 41, so byte
    // 167. Everything else stays at zero.
    for (int y = 5; y < 7; ++y)
        for (int x = 1; x < 3; ++x) image.rgba[size_t(y * 8 + x) * 4 + 3] = 255;
    Texture2D* texture = TextureCache::getInstance().addImage(std::move(image), "corner");
    Texture2D* empty = nullptr;
    {
        Image none;
        none.width = none.height = 8;
        none.rgba.assign(8 * 8 * 4, 0);
        // An image without any visible texel is dropped whichever part is drawn; this one texel
        // makes the builder look at the part being sampled.
        none.rgba[3] = 255;  // one visible texel, far from the part tested below
        empty = TextureCache::getInstance().addImage(std::move(none), "nearly empty");
    }
    // 10 units a texel over 0..80; the visible texels plus one around them are columns 0..3 and
    // rows 4..7, which is x 0..40 and, rows counting down from the top, y 0..40.
    auto quad = [](float u0, float u1, float v0, float v1, Color4B color = kWhite) {
        // The 0 and 1 from corners() stand for left or right and top or bottom, and are replaced
        // by the given coordinates. Passing the larger value first mirrors the quad, as u0 = 1 and
        // u1 = 0 does.
        std::array<Vertex, 4> q = corners({0, 0, 80, 80, color});
        for (Vertex& v : q) {
            v.u = v.u == 0 ? u0 : u1;
            v.v = v.v == 0 ? v0 : v1;
        }
        return q;
    };
    auto turned = [] {
        std::array<Vertex, 4> q = corners({0, 0, 80, 80});
        // Here u follows y and v follows x. Columns 0..3 therefore land on y 0..40, and rows 4..7
        // on x 40..80.
        for (Vertex& v : q) {
            v.u = v.y == 0 ? 0 : 1;
            v.v = v.x == 0 ? 0 : 1;
        }
        return q;
    };
    Texture2D* shifted = nullptr;  // the same, one column further right
    {
        Image image2;
        image2.width = image2.height = 8;
        image2.rgba.assign(8 * 8 * 4, 0);
        for (int y = 5; y < 7; ++y)
            for (int x = 2; x < 4; ++x) image2.rgba[size_t(y * 8 + x) * 4 + 3] = 255;
        shifted = TextureCache::getInstance().addImage(std::move(image2), "shifted corner");
    }
    auto between = [] {  // as a scaled armature part lands, with a texture region that is not the whole image
        std::array<Vertex, 4> q = corners({259.2f, 246.7f, 401.7f, 360.7f});
        // The top samples v = 0.1 and the bottom 0.9, so the 0.8 between them spread over a height
        // of 114. The kept rows begin at v = 0.5, which is 0.4 / 0.8 or half way up, hence the
        // expected height of 114 / 2.
        for (Vertex& v : q) v.v = v.v == 0 ? 0.1f : 0.9f;
        return q;
    };
    Color4B faded = kWhite;
    faded.a = 100;
    struct Case {
        const char* name;
        Texture2D* texture;
        std::array<Vertex, 4> in;
        BlendMode blend;
        bool drawn;
        Rect expected;  // where the drawn quad lies
    };
    // The expected rectangles are x, y, width, height. Mirroring moves the kept half to x 40..80,
    // and turning upside down moves it to y 40..80. For u from 0.375 the quad shows columns 3..7,
    // each 80 / 5 = 16 wide, and only column 3 borders a visible texel. In the shifted image
    // columns 1..4 are kept, so the cut starts an eighth of the width in and is half as wide. A
    // quad asked to be opaque is not cut, since its transparent texels are drawn too.
    const std::vector<Case> cases = {
        {"the whole image", texture, quad(0, 1, 0, 1), BlendMode::Alpha, true, Rect(0, 0, 40, 40)},
        {"mirrored left to right", texture, quad(1, 0, 0, 1), BlendMode::Alpha, true, Rect(40, 0, 40, 40)},
        {"upside down", texture, quad(0, 1, 1, 0), BlendMode::Alpha, true, Rect(0, 40, 40, 40)},
        {"turned a quarter: u up the quad, v along it", texture, turned(), BlendMode::Alpha, true, Rect(40, 0, 40, 40)},
        {"faded", texture, quad(0, 1, 0, 1, faded), BlendMode::Alpha, true, Rect(0, 0, 40, 40)},
        {"added", texture, quad(0, 1, 0, 1), BlendMode::Additive, true, Rect(0, 0, 40, 40)},
        {"asked to be opaque", texture, quad(0, 1, 0, 1), BlendMode::Opaque, true, Rect(0, 0, 80, 80)},
        {"the right half, next to a visible texel", texture, quad(0.375f, 1, 0, 1), BlendMode::Alpha, true,
         Rect(0, 0, 80.0f / 5, 40)},
        {"only invisible texels around", empty, quad(0.5f, 1, 0.5f, 1), BlendMode::Alpha, false, Rect()},
        {"cut an eighth in, at coordinates between pixels", shifted, between(), BlendMode::Alpha, true,
         Rect(259.2f + 142.5f / 8, 246.7f, 142.5f / 2, 114.0f / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.clear();
        builder.add(c.texture, c.in.data(), 4, kQuad, 6, c.blend);
        builder.finish();
        ASSERT_EQ(builder.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        const BatchBuilder::Batch& b = *builder.begin();
        ASSERT_EQ(b.vertices.size(), 4u);
        // The batch's own bounds are compared, so they have to shrink along with the quad.
        EXPECT_NEAR(b.minX, c.expected.getMinX(), 1e-3f);
        EXPECT_NEAR(b.maxX, c.expected.getMaxX(), 1e-3f);
        EXPECT_NEAR(b.minY, c.expected.getMinY(), 1e-3f);
        EXPECT_NEAR(b.maxY, c.expected.getMaxY(), 1e-3f);
        // Still exactly a screen-aligned rectangle with even texture steps, which is what lets the
        // rasteriser draw it as one.
        const std::vector<Vertex>& q = b.vertices;
        EXPECT_TRUE(q[0].x == q[2].x && q[1].x == q[3].x && q[0].y == q[1].y && q[2].y == q[3].y);
        EXPECT_TRUE(q[0].u - q[1].u == q[2].u - q[3].u && q[0].u - q[2].u == q[1].u - q[3].u);
        EXPECT_TRUE(q[0].v - q[1].v == q[2].v - q[3].v && q[0].v - q[2].v == q[1].v - q[3].v);
        // Each kept corner samples what the original quad sampled there.
        const Vertex &bl = c.in[0], &br = c.in[1], &tl = c.in[2];
        for (const Vertex& v : b.vertices) {
            // The corner's position as fractions of the original quad's width and height. Both
            // fractions feed both coordinates because a turned quad changes u with height.
            // Unturned, a cut at x = 40 of 80 gives s = 0.5 and u = 0.5, the right edge of column
            // 3.
            const float s = (v.x - bl.x) / (br.x - bl.x), t = (v.y - bl.y) / (tl.y - bl.y);
            EXPECT_NEAR(v.u, bl.u + s * (br.u - bl.u) + t * (tl.u - bl.u), 1e-5f);
            EXPECT_NEAR(v.v, bl.v + s * (br.v - bl.v) + t * (tl.v - bl.v), 1e-5f);
            EXPECT_EQ(v.color, bl.color);
        }
    }
}

// Cutting at the view's edge must move the texture coordinates in proportion, or the picture would
// be squeezed. From -800 to 1600 is 2400 wide: the view's left edge lies 800 / 2400 = 1/3 along
// and its right edge 1600 / 2400 = 2/3.
TEST_F(BatchBuilderTest, QuadsReachingPastTheViewAreCutToItWithTheirTextureInPlace) {
    Texture2D* solid = solidTexture(kRed, 4, 4, "solid");
    struct Case {
        const char* name;
        Quad quad;
        bool trim;
        float x0, x1, y0, y1, u0, u1;  // what is drawn, u from left to right
    };
    const Case cases[] = {
        {"past both sides", {-800, 0, 1600, 480}, true, 0, 800, 0, 480, 1 / 3.f, 2 / 3.f},
        {"past the left and the top", {-400, 240, 400, 720}, true, 0, 400, 240, 480, 0.5f, 1},
        {"inside", {100, 100, 200, 200}, true, 100, 200, 100, 200, 0, 1},
        {"software renderer: left whole", {-800, 0, 1600, 480}, false, -800, 1600, 0, 480, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.clear();
        // Set for each case, so that no case depends on the one before it.
        builder.setTrimQuads(c.trim);
        add(solid, c.quad);
        builder.finish();
        ASSERT_EQ(builder.size(), 1u);
        const std::vector<Vertex>& v = builder.begin()->vertices;
        ASSERT_EQ(v.size(), 4u);
        // Still exactly screen-aligned, so the rasteriser takes it for a rectangle.
        EXPECT_EQ(v[0].y, v[1].y);
        EXPECT_EQ(v[2].y, v[3].y);
        EXPECT_EQ(v[0].x, v[2].x);
        EXPECT_EQ(v[1].x, v[3].x);
        EXPECT_NEAR(v[0].x, c.x0, 1e-3f);
        EXPECT_NEAR(v[1].x, c.x1, 1e-3f);
        EXPECT_NEAR(v[0].y, c.y0, 1e-3f);
        EXPECT_NEAR(v[2].y, c.y1, 1e-3f);
        EXPECT_NEAR(v[0].u, c.u0, 1e-6f);
        EXPECT_NEAR(v[1].u, c.u1, 1e-6f);
    }
}

TEST_F(BatchBuilderTest, EachQuadOfAListIsCutAsOneDrawnAloneIs) {
    // Visible only in its left half, so a blended quad of it is cut to that half.
    Image image;
    image.width = image.height = 8;
    image.rgba.assign(8 * 8 * 4, 0);
    // Columns 0..2 are visible and filtering can also show column 3 beside them, which makes four
    // of eight columns.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 3; ++x) image.rgba[size_t(y * 8 + x) * 4 + 3] = 255;
    Texture2D* half = TextureCache::getInstance().addImage(std::move(image), "left half");
    Texture2D* solid = solidTexture(kRed, 4, 4, "solid");
    struct Case {
        const char* name;
        Texture2D* texture;
        std::vector<Quad> quads;
    };
    // The last blended quad lies wholly left of the view, so the list also has to lose a quad in
    // the same way as separate calls do.
    const std::vector<Case> cases = {
        {"opaque, reaching past the view", solid, {{-800, 0, 400, 96}, {400, 0, 1600, 96}}},
        {"blended, cut to their visible texels", half, {{0, 0, 80, 80}, {100, 0, 180, 80}, {-900, 0, -820, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vertex> list;
        std::vector<int> indices;
        builder.clear();
        for (const Quad& q : c.quads) {
            // Must come before the vertices are appended: the list's size at this moment is the
            // index of this quad's first corner, so the second quad gets 4, 5, 6, 6, 5, 7.
            for (int i : kQuad) indices.push_back(int(list.size()) + i);
            const std::array<Vertex, 4> v = corners(q);
            list.insert(list.end(), v.begin(), v.end());
            add(c.texture, q);
        }
        builder.finish();
        ASSERT_EQ(builder.size(), 1u);
        // A copy, because the builder is cleared and filled again before the two are compared.
        const BatchBuilder::Batch alone = *builder.begin();
        builder.clear();
        builder.add(c.texture, list.data(), int(list.size()), indices.data(), int(indices.size()), BlendMode::Alpha);
        builder.finish();
        ASSERT_EQ(builder.size(), 1u);
        const BatchBuilder::Batch& together = *builder.begin();
        EXPECT_EQ(together.blend, alone.blend);
        EXPECT_EQ(together.indices, alone.indices);
        ASSERT_EQ(together.vertices.size(), alone.vertices.size());
        // Compared exactly, not within a tolerance, so both ways have to arrive at the same
        // numbers.
        for (size_t i = 0; i < alone.vertices.size(); ++i) {
            EXPECT_EQ(together.vertices[i].x, alone.vertices[i].x);
            EXPECT_EQ(together.vertices[i].y, alone.vertices[i].y);
            EXPECT_EQ(together.vertices[i].u, alone.vertices[i].u);
            EXPECT_EQ(together.vertices[i].v, alone.vertices[i].v);
        }
    }
}

TEST_F(BatchBuilderTest, OpaqueQuadsPartlyCoveredByLaterOnesAreCutToTheRest) {
    Texture2D* under = solidTexture(kGreen, 4, 4, "under");
    Texture2D* over = solidTexture(kRed, 4, 4, "over");
    // The quad under test spans 100..200 both ways; u runs along x and v down y, or turned.
    auto quad = [](bool turned, Color4B topRight = kWhite) {
        std::array<Vertex, 4> q = corners({100, 100, 200, 200});
        if (turned)
            for (Vertex& v : q) std::swap(v.u, v.v);
        // Colour is held per corner, so this changes the top right one alone.
        q[3].color = topRight;
        return q;
    };
    std::vector<Quad> comb;  // nine teeth with gaps between: ten pieces left
    // The teeth run from 105..110 to 185..190, and from y = 150 to past the quad's top at 200.
    for (int i = 0; i < 9; ++i) comb.push_back({105.0f + 10 * i, 150, 110.0f + 10 * i, 210});
    Color4B tinted = kWhite;
    // Changes green and leaves alpha at 255, so the quad is still opaque and only its uneven
    // colour can keep it whole.
    tinted.g = 200;
    struct Case {
        const char* name;
        std::vector<Quad> later;  // opaque, drawn after the quad under test
        // Out of the quad's 100 × 100 = 10000. In the two-step case the covers take 50 × 20 and 50
        // × 60 of it, leaving 6000; where covers overlap, the shared part counts once.
        float areaLeft;
        bool turned = false;
        Color4B topRight = kWhite;
        bool trim = true;
    };
    const std::vector<Case> cases = {
        {"nothing over it", {}, 10000},
        {"its lower half covered", {{50, 50, 250, 150}}, 5000},
        {"turned, its lower half covered", {{50, 50, 250, 150}}, 5000, true},
        {"a hole in its middle", {{125, 125, 175, 175}}, 7500},
        {"ground in two steps", {{50, 50, 150, 120}, {150, 50, 250, 160}}, 10000 - 50 * 20 - 50 * 60},
        {"two covers overlapping each other", {{50, 50, 170, 150}, {130, 50, 250, 150}}, 5000},
        {"colours that differ at a corner stay whole", {{50, 50, 250, 150}}, 10000, false, tinted},
        {"too many pieces stay whole", comb, 10000},
        {"not cut where quads are not trimmed", {{50, 50, 250, 150}}, 10000, false, kWhite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.clear();
        builder.setTrimQuads(c.trim);
        const std::array<Vertex, 4> tested = quad(c.turned, c.topRight);
        builder.add(under, tested.data(), 4, kQuad, 6, BlendMode::Alpha);
        for (const Quad& q : c.later) add(over, q);
        builder.finish();
        ASSERT_EQ(builder.begin()->texture, under);
        // The tested quad was added first and the covers use another texture, so the first batch
        // holds nothing but what is left of it.
        const BatchBuilder::Batch& b = *builder.begin();
        EXPECT_EQ(b.blend, BlendMode::Opaque);
        float area = 0;
        for (size_t i = 0; i < b.indices.size(); i += 3) {
            const Vertex* v[3] = {&b.vertices[size_t(b.indices[i])], &b.vertices[size_t(b.indices[i + 1])],
                                  &b.vertices[size_t(b.indices[i + 2])]};
            // Half the cross product of two sides is the triangle's area, made positive whichever
            // way it winds. Pieces that overlapped or left holes would show in the sum.
            area += std::abs((v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y)) / 2;
            for (const Vertex* p : v) {
                // Each corner samples what the whole quad sampled there, in its colour.
                const float s = (p->x - 100) / 100, t = (p->y - 100) / 100;
                EXPECT_NEAR(p->u, tested[0].u + s * (tested[1].u - tested[0].u) + t * (tested[2].u - tested[0].u), 1e-6f);
                EXPECT_NEAR(p->v, tested[0].v + s * (tested[1].v - tested[0].v) + t * (tested[2].v - tested[0].v), 1e-6f);
            }
            // A whole quad may well reach under its covers: triangle 0-1-2 has its centre near
            // (133, 133), beneath a cover over the lower half.
            if (c.areaLeft == 10000) continue;  // drawn whole
            // No kept triangle reaches under a later quad.
            const float cx = (v[0]->x + v[1]->x + v[2]->x) / 3, cy = (v[0]->y + v[1]->y + v[2]->y) / 3;
            // Strict comparisons, so only a centre inside a cover fails, not one on its edge.
            for (const Quad& q : c.later) EXPECT_FALSE(cx > q.x0 && cx < q.x1 && cy > q.y0 && cy < q.y1);
        }
        EXPECT_NEAR(area, c.areaLeft, 1e-2f);
    }
}
