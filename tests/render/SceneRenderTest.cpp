/*
 * Draws small scenes to an offscreen canvas and reads single pixels back, to check stacking,
 * transforms, opacity, tinting, flips, fitting and clearing. The SceneRender tests hang their
 * sprites under the fixture's root, render once and probe points chosen to tell a right picture
 * from a likely wrong one. ExactFit and FrameClear need canvases of other sizes, so they build
 * their own and empty the shared TextureCache themselves. Positions are in an 800 × 480 design
 * space with y pointing up.
 */
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;
using namespace rendertest;

namespace {

/// Draws with the software fast path on and off: both must give the same picture.
class SceneRender : public CanvasTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base's set-up comes first, before its canvas is touched. Each test then gets an empty
    // root of its own.
    void SetUp() override {
        CanvasTest::SetUp();
        canvas.renderer().setFastPathEnabled(GetParam());
        root = Node::create();
    }
    // The key should spell out colour and size, as "red40" does, because sprites made with the
    // same key are meant to share a texture. The size is cut to whole pixels.
    Sprite* square(Color4B c, float size, const std::string& key) {
        return Sprite::createWithTexture(solidTexture(c, int(size), int(size), key));
    }
    // Holds the scene for the whole test; the nodes made in the tests are kept through their
    // parents.
    RefPtr<Node> root;
};

TEST_P(SceneRender, ZOrderThenArrivalDecidesWhatIsOnTop) {
    Sprite* high = square(kRed, 40, "red40");
    Sprite* low = square(kGreen, 40, "green40");
    Sprite* later = square(kBlue, 40, "blue40");
    high->setPosition(100, 100);
    low->setPosition(110, 100);
    later->setPosition(300, 100);
    // Created after the blue square but added before it, so creation order can't be mistaken for
    // arrival order.
    Sprite* first = square(kYellow, 40, "yellow40");
    first->setPosition(310, 100);
    root->addChild(high, 2);
    root->addChild(low, 1);      // added later but lower z: below
    root->addChild(first, 0);
    root->addChild(later, 0);    // same z, added later: on top
    canvas.render(root);
    // x 105 lies in both red (80 to 120) and green (90 to 130), where z 2 beats z 1. x 125 is
    // green's alone and shows that green was drawn at all.
    EXPECT_TRUE(near(canvas.pixelAt({105, 100}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({125, 100}), kGreen));
    // Blue spans 280 to 320 and yellow 290 to 330, so 305 is in both and 325 only in yellow.
    EXPECT_TRUE(near(canvas.pixelAt({305, 100}), kBlue));
    EXPECT_TRUE(near(canvas.pixelAt({325, 100}), kYellow));
}

TEST_P(SceneRender, TransformsComposeThroughTheParentChain) {
    // Parent at (400,240) turned 90° clockwise and scaled 2: a child 20 units along its x axis
    // lands 40 units below the parent on screen.
    Node* parent = Node::create();
    parent->setPosition(400, 240);
    parent->setRotation(90);
    parent->setScale(2);
    root->addChild(parent);
    Sprite* child = square(kRed, 10, "red10");
    child->setPosition(20, 0);
    parent->addChild(child);
    // A sprite anchored at its bottom-left corner, scaled on x only.
    Sprite* wide = square(kGreen, 10, "green10");
    wide->setAnchorPoint(Vec2(0, 0));
    wide->setPosition(100, 300);
    wide->setScaleX(5);
    root->addChild(wide);
    canvas.render(root);

    // The child's centre is 240 − 20 × 2 = 200 high, and its square reaches from 390 to 410
    // across.
    EXPECT_TRUE(near(canvas.pixelAt({400, 200}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({409, 200}), kRed));    // 10 units × scale 2 → 20 wide
    EXPECT_TRUE(near(canvas.pixelAt({400, 170}), kBlack));  // nothing left where unrotated x would be
    // 400 + 20 × 2 = 440 is where the child would be if the parent's turn were ignored.
    EXPECT_TRUE(near(canvas.pixelAt({440, 240}), kBlack));
    // Anchored at its corner, the sprite covers x 100 to 150 (10 × 5) and y 300 to 310, so the
    // probes sit one unit inside and outside those edges.
    EXPECT_TRUE(near(canvas.pixelAt({101, 301}), kGreen));
    EXPECT_TRUE(near(canvas.pixelAt({149, 309}), kGreen));
    EXPECT_TRUE(near(canvas.pixelAt({151, 305}), kBlack));
    EXPECT_TRUE(near(canvas.pixelAt({99, 305}), kBlack));
}

TEST_P(SceneRender, OpacityAndColourModulateEachSpriteOnly) {
    Sprite* faded = square(kWhite, 20, "white20");
    faded->setPosition(100, 100);
    faded->setOpacity(128);
    Sprite* solidAfter = square(kWhite, 20, "white20");
    solidAfter->setPosition(200, 100);
    Sprite* tinted = square(kWhite, 20, "white20");
    tinted->setPosition(300, 100);
    tinted->setColor(Color3B{255, 0, 0});
    root->addChild(faded);
    root->addChild(solidAfter);
    root->addChild(tinted);
    // Opacity cascades only when the parent asks for it.
    Node* dim = Node::create();
    // The child keeps its own full opacity, so the 64 expected below can only come from this node.
    dim->setOpacity(64);
    dim->setCascadeOpacityEnabled(true);
    Sprite* inDim = square(kWhite, 20, "white20");
    inDim->setPosition(400, 100);
    dim->addChild(inDim);
    root->addChild(dim);
    canvas.render(root);

    // White at opacity 128 over the black clear gives 255 × 128 / 255 = 128 in each channel.
    EXPECT_TRUE(near(canvas.pixelAt({100, 100}), Color4B{128, 128, 128, 255}));
    EXPECT_TRUE(near(canvas.pixelAt({200, 100}), kWhite));  // a fade must not leak into the next sprite
    EXPECT_TRUE(near(canvas.pixelAt({300, 100}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({400, 100}), Color4B{64, 64, 64, 255}));
}

TEST_P(SceneRender, AFadedSpriteBetweenOpaqueOnesOfTheSameTextureLeavesThemOpaque) {
    // On the software renderer the triangle blitter used to leave its alpha on the shared
    // texture, and the next plain blit of that texture came out half transparent.
    for (int i = 0; i < 3; ++i) {
        Sprite* s = square(kWhite, 64, "white64");
        // The 64 unit squares step right and down and overlap at their corners. Each probe below
        // lies in just one of them: (220, 300), for example, is right of the first square (ends at
        // 182) and above the third (ends at 272), so it shows the faded one over black.
        s->setPosition(150.0f + 50.0f * float(i), 300.0f - 30.0f * float(i));
        s->setOpacity(i == 1 ? 128 : 255);
        root->addChild(s, i);
    }
    canvas.render(root);
    EXPECT_TRUE(near(canvas.pixelAt({130, 320}), kWhite));
    EXPECT_TRUE(near(canvas.pixelAt({220, 300}), Color4B{128, 128, 128, 255}));
    EXPECT_TRUE(near(canvas.pixelAt({265, 225}), kWhite));
}

TEST_P(SceneRender, ASpriteWithoutTextureDrawsItsRectangleInItsColour) {
    Sprite* box = Sprite::create();
    box->setTextureRect(Rect(0, 0, 30, 10));
    box->setColor(Color3B{0, 0, 255});
    box->setPosition(100, 100);
    root->addChild(box);
    canvas.render(root);
    EXPECT_EQ(box->getContentSize(), Size(30, 10));
    // The box covers x 85 to 115 and y 95 to 105, so this point is near its corner and the next is
    // just above it.
    EXPECT_TRUE(near(canvas.pixelAt({113, 103}), kBlue));
    EXPECT_TRUE(near(canvas.pixelAt({100, 107}), kBlack));
}

TEST_P(SceneRender, InvisibleSubtreesAreNotDrawn) {
    Node* hidden = Node::create();
    hidden->setVisible(false);
    // The sprite itself stays visible; only its parent is hidden.
    Sprite* s = square(kRed, 20, "red20");
    s->setPosition(100, 100);
    hidden->addChild(s);
    root->addChild(hidden);
    canvas.render(root);
    EXPECT_TRUE(near(canvas.pixelAt({100, 100}), kBlack));
}

TEST_P(SceneRender, FlipsMirrorUprightAndTurnedPictures) {
    // Must come before the table below, whose last entry looks up a sprite by frame name as the
    // table is built.
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("render/atlas.plist"));
    struct Case {
        const char* name;
        Sprite* sprite;
        bool flipX, flipY;
        Vec2 probeA, probeB;  // offsets from the sprite's centre
        Color4B atA, atB;
    };
    // The expected colours are those after the flip. The first picture has red on its left, so
    // mirrored it must show green at −8 and red at +8. Positive y is up, so in the second the
    // yellow half has to appear at +4.
    const Case cases[] = {
        {"red|green mirrored", Sprite::create("render/atlas.png", Rect(0, 0, 32, 16)), true, false, {-8, 0}, {8, 0},
         kGreen, kRed},
        {"blue over yellow upside down", Sprite::create("render/atlas.png", Rect(32, 0, 8, 16)), false, true,
         {0, 4}, {0, -4}, kYellow, kBlue},
        {"turned blue|yellow mirrored", Sprite::createWithSpriteFrameName("turned.png"), true, false, {-4, 0}, {4, 0},
         kYellow, kBlue},
    };
    float x = 100;
    for (const Case& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.name;
        c.sprite->setFlippedX(c.flipX);
        c.sprite->setFlippedY(c.flipY);
        c.sprite->setPosition(x, 100);
        root->addChild(c.sprite);
        x += 100;
    }
    canvas.render(root);
    // Starts again at 100 and takes the same steps as the placing loop; the two must stay in line
    // for each probe to meet its own sprite.
    x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(near(canvas.pixelAt(Vec2(x, 100) + c.probeA), c.atA));
        EXPECT_TRUE(near(canvas.pixelAt(Vec2(x, 100) + c.probeB), c.atB));
        x += 100;
    }
}

TEST(ExactFit, EachAxisIsStretchedOnItsOwn) {
    // Design 800 × 480 on 1600 × 240 pixels: twice as wide, half as high, nothing cropped.
    OffscreenCanvas canvas(1600, 240);
    ASSERT_TRUE(canvas.isValid());
    RefPtr<Node> root = Node::create();
    Sprite* corner = Sprite::createWithTexture(solidTexture(kRed, 20, 20, "exactfit-red"));
    corner->setAnchorPoint(Vec2(1, 1));
    corner->setPosition(800, 480);
    root->addChild(corner);
    canvas.render(root);
    // With its top right corner at (800, 480) the square covers x 780 to 800 and y 460 to 480. On
    // the canvas that is 40 pixels wide and 10 high.
    EXPECT_TRUE(near(canvas.pixelAt({790, 470}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({770, 470}), kBlack));
    EXPECT_TRUE(near(canvas.pixelAt({790, 450}), kBlack));
    EXPECT_TRUE(near(canvas.pixelAt({799, 479}), kRed));
    TextureCache::getInstance().removeAllTextures();
}

TEST(FrameClear, IsLeftOutOnlyWhenOpaquePicturesPaintEveryPixel) {
    struct Piece {
        Rect rect;
        uint8_t opacity = 255;
    };
    struct Case {
        const char* name;
        int pixelsWide;
        FitMode fit;
        std::vector<Piece> pieces;  // green, over a black clear
        Vec2 probe;
        Color4B expected;
    };
    // In the second case the left piece ends at 399 and the right one starts at 400, leaving a gap
    // one unit wide with the probe in its middle. In the third, red left underneath would add to
    // the red channel, where 0 is expected. In the last, the canvas is 100 pixels wider than the
    // picture, and the probe falls in the left bar.
    const std::vector<Case> cases = {
        {"the view covered", 800, FitMode::Exact, {{Rect(0, 0, 800, 480)}}, {400, 240}, kGreen},
        {"a gap between two halves", 800, FitMode::Exact,
         {{Rect(0, 0, 399, 480)}, {Rect(400, 0, 400, 480)}}, {399.5f, 240}, kBlack},
        {"the view covered by a faded picture", 800, FitMode::Exact, {{Rect(0, 0, 800, 480), 128}}, {400, 240},
         Color4B{0, 128, 0, 255}},
        {"bars beside the picture", 900, FitMode::Letterbox, {{Rect(0, 0, 800, 480)}}, {5, 240}, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenCanvas canvas(c.pixelsWide, 480);
        ASSERT_TRUE(canvas.isValid());
        canvas.renderer().setFit(c.fit);
        canvas.render(nullptr, kRed);  // what a left-out clear would let show
        RefPtr<Node> root = Node::create();
        for (const Piece& p : c.pieces) {
            const int w = int(p.rect.size.width), h = int(p.rect.size.height);
            // The size is part of the key because the pieces 399 and 400 wide must not share a
            // texture.
            Sprite* s = Sprite::createWithTexture(solidTexture(kGreen, w, h, "clear-" + std::to_string(w) + "x" + std::to_string(h)));
            // Anchored at the bottom left, so a piece's origin can serve as its position
            // unchanged.
            s->setAnchorPoint(Vec2(0, 0));
            s->setPosition(p.rect.origin.x, p.rect.origin.y);
            s->setOpacity(p.opacity);
            root->addChild(s);
        }
        canvas.render(root);
        EXPECT_TRUE(near(canvas.pixelAt(c.probe), c.expected));
        TextureCache::getInstance().removeAllTextures();
    }
}

// Bool() supplies false and true, and the lambda turns them into readable suffixes, such as
// InvisibleSubtreesAreNotDrawn/FastCopy.
INSTANTIATE_TEST_SUITE_P(FastPath, SceneRender, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "FastCopy" : "GeometryOnly"; });

}  // namespace
