#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;
using namespace rendertest;

namespace {

using Atlas = CanvasTest;

// The same atlas as art of 1 and of 2 pixels a design unit (tests/data/2x): frames, sizes and
// the picture come out in the same design units either way.
class AtlasAtScale : public CanvasTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        FileUtils::getInstance().setScaledArt(GetParam() == 1 ? "" : "2x", GetParam());
    }
    void TearDown() override {
        FileUtils::getInstance().setScaledArt("", 1);
        CanvasTest::TearDown();
    }
};
INSTANTIATE_TEST_SUITE_P(Scales, AtlasAtScale, ::testing::Values(1.0f, 2.0f));

TEST_P(AtlasAtScale, ReadsBothPlistLayouts) {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("render/atlas.plist"));
    Texture2D* texture = TextureCache::getInstance().addImage("render/atlas.png");
    ASSERT_NE(texture, nullptr);
    // The second layout names no texture: it is cut from the one already loaded.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("render/atlas3.plist", texture));

    struct Case {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    const Case cases[] = {
        {"red.png", Rect(0, 0, 16, 16), false, Vec2(0, 0), Size(16, 16)},
        {"turned.png", Rect(32, 0, 16, 8), true, Vec2(0, 0), Size(16, 8)},
        {"trimmed.png", Rect(48, 0, 8, 8), false, Vec2(4, -4), Size(16, 16)},
        {"v3_green.png", Rect(16, 0, 16, 16), false, Vec2(0, 0), Size(16, 16)},
        {"v3_turned.png", Rect(32, 0, 16, 8), true, Vec2(0, 0), Size(20, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* f = frames.getSpriteFrameByName(c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getTexture(), texture);
        EXPECT_EQ(f->getRect(), c.rect);
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOffset(), c.offset);
        EXPECT_EQ(f->getOriginalSize(), c.original);
    }
    EXPECT_EQ(texture->getPixelsWide(), 64 * GetParam());
    EXPECT_EQ(texture->getPixelsHigh(), 32 * GetParam());
    EXPECT_EQ(texture->getContentSize(), Size(64, 32));
}

TEST_P(AtlasAtScale, FramesDrawTheirPixelsTurnedAndTrimmedBack) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("render/atlas.plist"));
    RefPtr<Node> root = Node::create();
    Sprite* red = Sprite::createWithSpriteFrameName("red.png");
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_TRUE(red && turned && trimmed);
    red->setPosition(100, 100);
    turned->setPosition(200, 100);
    trimmed->setPosition(300, 100);
    root->addChild(red);
    root->addChild(turned);
    root->addChild(trimmed);
    canvas.render(root);

    EXPECT_EQ(turned->getContentSize(), Size(16, 8));
    EXPECT_TRUE(near(canvas.pixelAt({100, 100}), kRed));
    // The turned picture is 16 wide: left half blue, right half yellow.
    EXPECT_TRUE(near(canvas.pixelAt({194, 100}), kBlue));
    EXPECT_TRUE(near(canvas.pixelAt({206, 100}), kYellow));
    EXPECT_TRUE(near(canvas.pixelAt({200, 106}), kBlack));
    // Trimmed: an 8×8 picture moved 4 right and 4 down inside its 16×16 box.
    EXPECT_EQ(trimmed->getContentSize(), Size(16, 16));
    EXPECT_TRUE(near(canvas.pixelAt({304, 96}), kWhite));
    EXPECT_TRUE(near(canvas.pixelAt({296, 104}), kBlack));
}

TEST_P(AtlasAtScale, SpritesChangeFrameAndRectangle) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("render/atlas.plist"));
    RefPtr<Node> root = Node::create();
    Sprite* s = Sprite::createWithSpriteFrameName("red.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(100, 100);
    s->setSpriteFrame("green.png");
    root->addChild(s);
    // A file and rectangle: the bottom 8 rows of the turned region are yellow.
    Sprite* cut = Sprite::create("render/atlas.png", Rect(32, 8, 8, 8));
    ASSERT_NE(cut, nullptr);
    cut->setPosition(200, 100);
    root->addChild(cut);
    Sprite* whole = Sprite::create("render/atlas.png");
    ASSERT_NE(whole, nullptr);
    whole->setTextureRect(Rect(0, 0, 32, 16));  // red and green side by side
    whole->setPosition(300, 100);
    root->addChild(whole);
    canvas.render(root);

    EXPECT_TRUE(near(canvas.pixelAt({100, 100}), kGreen));
    EXPECT_EQ(cut->getContentSize(), Size(8, 8));
    EXPECT_TRUE(near(canvas.pixelAt({200, 100}), kYellow));
    EXPECT_EQ(whole->getContentSize(), Size(32, 16));
    EXPECT_TRUE(near(canvas.pixelAt({290, 100}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({310, 100}), kGreen));
}

// A window resized across the finer art's threshold while the loading screen's pictures are on
// their way pairs a description found with one art with a picture of the other.
TEST_F(Atlas, ADescriptionOfEitherArtCutsAPictureOfTheOtherRight) {
    Texture2D* design = TextureCache::getInstance().addImage("render/atlas.png");
    FileUtils::getInstance().setScaledArt("2x", 2);
    Texture2D* finer = TextureCache::getInstance().addImage("render/atlas.png");
    ASSERT_TRUE(design && finer && design != finer);
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("render/atlas3.plist", design));  // the finer description
    FileUtils::getInstance().setScaledArt("", 1);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("render/atlas.plist", finer));
    EXPECT_EQ(frames.getSpriteFrameByName("v3_turned.png")->getRect(), Rect(32, 0, 16, 8));
    EXPECT_EQ(frames.getSpriteFrameByName("v3_turned.png")->getOriginalSize(), Size(20, 10));
    EXPECT_EQ(frames.getSpriteFrameByName("trimmed.png")->getRect(), Rect(48, 0, 8, 8));
    EXPECT_EQ(frames.getSpriteFrameByName("trimmed.png")->getOffset(), Vec2(4, -4));
    EXPECT_EQ(logLines.size(), 0u);
}

TEST_F(Atlas, AMissingFrameGivesNoSpriteAndOneLineNamingIt) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("render/atlas.plist"));
    // Drops anything logged while the atlas loaded, so the count below belongs to the lookup
    // alone.
    logLines.clear();
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nosuch.png"), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLinesWith("nosuch.png"), 1);

    Sprite* s = Sprite::createWithSpriteFrameName("red.png");
    SpriteFrame* before = s->getSpriteFrame();
    // An unknown name leaves the sprite with the frame it had, so a wrong name costs a log line
    // and not the picture.
    s->setSpriteFrame("alsomissing.png");
    EXPECT_EQ(s->getSpriteFrame(), before);
    EXPECT_EQ(logLinesWith("alsomissing.png"), 1);
}

// A refused list returns false and registers no frames. The same atlas3.plist loads in the first
// test because a texture is passed in there; on its own it leads to a search for atlas3.png.
TEST_F(Atlas, BrokenOrMissingFilesLogOneLineAndAddNothing) {
    struct Case {
        const char* plist;
        const char* named;
    };
    const Case cases[] = {
        {"render/broken.plist", "render/broken.plist"},   // cut off mid-document
        {"render/font.fnt", "render/font.fnt"},           // not a property list at all
        {"render/nosuch.plist", "render/nosuch.plist"},
        {"render/atlas3.plist", "atlas3.png"},            // names no texture, and none beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plist);
        logLines.clear();
        EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(c.plist));
        EXPECT_GE(logLinesWith(c.named), 1);
        EXPECT_LE(logLines.size(), 2u);  // the atlas line, plus the image cache's own for a missing texture
    }
    // The first test does register this name, so the check needs a cache without frames left over
    // from that test.
    EXPECT_EQ(SpriteFrameCache::getInstance().findSpriteFrame("v3_green.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance().findSpriteFrame("half.png"), nullptr);
}

// One bad frame does not sink the list: the load still succeeds, the bad ones are counted by kind
// and the counts share a single line.
TEST_F(Atlas, MalformedFramesAndFramesOutsideTheTextureAreSkippedWithOneLineAndTheRestKept) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("render/partial.plist"));
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    // Looking up an absent name with findSpriteFrame logs nothing, which the count of one line
    // after these lookups depends on.
    ASSERT_NE(frames.findSpriteFrame("good.png"), nullptr);
    EXPECT_EQ(frames.findSpriteFrame("good.png")->getOriginalSize(), Size(16, 16));  // no sourceSize: the frame's
    EXPECT_EQ(frames.findSpriteFrame("infinite.png"), nullptr);
    EXPECT_EQ(frames.findSpriteFrame("garbled.png"), nullptr);
    // Frames that would draw from pixels the 64 x 32 texture does not have (turned a quarter,
    // 40 x 16 takes 16 x 40).
    EXPECT_EQ(frames.findSpriteFrame("past_the_edge.png"), nullptr);
    EXPECT_EQ(frames.findSpriteFrame("turned_past_the_edge.png"), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLinesWith("render/partial.plist"), 1);
    EXPECT_EQ(logLinesWith("2 malformed frames and 2 outside its 64 x 32 texture"), 1) << logLines[0];
}

}  // namespace
