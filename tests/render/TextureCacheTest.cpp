#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/AsyncImages.h"

using namespace eng;
using namespace rendertest;

namespace {

class TextureLoading : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        driver.runFrames(1);
    }
    void runUntilLoaded() { ASSERT_TRUE(testsupport::stepUntilImagesArrive(driver)); }
    Scene* scene = nullptr;
    HeadlessDriver driver;
};

TEST_F(TextureLoading, AsyncLoadsCallBackOnTheMainThreadDuringAFrameInRequestOrder) {
    struct Done {
        std::string file;
        Texture2D* texture;
        std::thread::id thread;
        uint64_t frame;
    };
    std::vector<Done> done;
    const uint64_t requestFrame = Director::getInstance().getTotalFrames();
    for (const char* file : {"render/atlas.png", "render/nosuch.png", "render/font.png", "render/atlas.png"}) {
        TextureCache::getInstance().addImageAsync(file, [&done, file](Texture2D* t) {
            done.push_back({file, t, std::this_thread::get_id(), Director::getInstance().getTotalFrames()});
        });
    }
    EXPECT_TRUE(done.empty());  // never inside the call
    runUntilLoaded();

    ASSERT_EQ(done.size(), 4u);
    const char* order[] = {"render/atlas.png", "render/nosuch.png", "render/font.png", "render/atlas.png"};
    for (size_t i = 0; i < done.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(done[i].file, order[i]);
        EXPECT_EQ(done[i].thread, std::this_thread::get_id());
        EXPECT_GE(done[i].frame, requestFrame);
    }
    EXPECT_EQ(done[1].texture, nullptr);
    EXPECT_EQ(logLinesWith("render/nosuch.png"), 1);
    ASSERT_NE(done[0].texture, nullptr);
    EXPECT_EQ(done[0].texture->getContentSize(), Size(64, 32));  // real sizes, so atlases can be told apart
    EXPECT_EQ(done[3].texture, done[0].texture);                 // one texture per file
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("render/font.png"), done[2].texture);
}

TEST_F(TextureLoading, ACallbackBoundToAReleasedNodeIsSkipped) {
    int keptCalls = 0, droppedCalls = 0;
    Node* kept = Node::create();
    scene->addChild(kept);
    Node* dropped = Node::create();
    scene->addChild(dropped);
    TextureCache::getInstance().addImageAsync("render/font.png", [&](Texture2D*) { ++keptCalls; }, kept);
    TextureCache::getInstance().addImageAsync("render/digits.png", [&](Texture2D*) { ++droppedCalls; }, dropped);
    dropped->removeFromParent();  // the scene's reference was the last one besides the loader's
    // and the release pool's, which goes at the end of this frame; drained here so a decode that
    // lands in the first frame finds the node as abandoned as a later one does.
    AutoreleasePool::current().drain();
    runUntilLoaded();
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(droppedCalls, 0);
    // The texture itself still arrived for later users.
    EXPECT_NE(TextureCache::getInstance().getTextureForKey("render/digits.png"), nullptr);
}

TEST_F(TextureLoading, RequestsOutstandingAcrossADirectorResetNeverCallBack) {
    int staleCalls = 0, freshCalls = 0;
    TextureCache::getInstance().addImageAsync("render/atlas.png", [&](Texture2D*) { ++staleCalls; });
    Director::reset();
    Director::getInstance().runWithScene(Scene::create());
    TextureCache::getInstance().addImageAsync("render/font.png", [&](Texture2D*) { ++freshCalls; });
    runUntilLoaded();
    EXPECT_EQ(staleCalls, 0);
    EXPECT_EQ(freshCalls, 1);
}

TEST_F(TextureLoading, RemovingUnusedTexturesKeepsThoseFramesAndLiveNodesUse) {
    TextureCache& cache = TextureCache::getInstance();
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("render/atlas.plist"));
    Sprite* live = Sprite::create("render/font.png");
    ASSERT_NE(live, nullptr);
    scene->addChild(live);
    ASSERT_NE(cache.addImage("render/digits.png"), nullptr);
    Sprite* gone = Sprite::create("render/digits.png");
    scene->addChild(gone);
    gone->removeFromParent();
    driver.runFrames(1);  // the release pool lets go of what was created this frame

    cache.removeUnusedTextures();
    EXPECT_NE(cache.getTextureForKey("render/atlas.png"), nullptr);  // held by cached frames
    EXPECT_NE(cache.getTextureForKey("render/font.png"), nullptr);   // held by a live sprite
    EXPECT_EQ(cache.getTextureForKey("render/digits.png"), nullptr);
}

TEST_F(TextureLoading, PrefetchedImagesArriveAsTheyWouldHaveWithoutAndOnlyOnce) {
    TextureCache& cache = TextureCache::getInstance();
    const std::vector<std::string> files = {"render/atlas.png", "render/font.png", "render/digits.png"};
    std::vector<RefPtr<Texture2D>> expected;  // made on this thread from the same pixels
    for (const std::string& file : files) expected.emplace_back(Texture2D::createWithImage(cache.addImage(file)->getImage()));
    cache.removeAllTextures();

    cache.prefetch({files[0], files[1], files[2], "render/broken.png", "render/nosuch.png", files[0]});
    EXPECT_EQ(cache.prefetchedCount(), 4u);  // the missing file and the repeat are skipped
    // Each kind of load takes its prefetched pixels: synchronous, on the worker, inline.
    std::vector<Texture2D*> got(files.size(), nullptr);
    got[0] = cache.addImage(files[0]);
    cache.addImageAsync(files[1], [&got](Texture2D* t) { got[1] = t; });
    cache.setDecodeInline(true);
    cache.addImageAsync(files[2], [&got](Texture2D* t) { got[2] = t; });
    cache.setDecodeInline(false);
    EXPECT_EQ(got[2], nullptr);  // inline still calls back during a frame, not inside the call
    EXPECT_EQ(cache.addImage("render/broken.png"), nullptr);
    runUntilLoaded();
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        ASSERT_NE(got[i], nullptr);
        EXPECT_EQ(got[i]->getImage().rgba, expected[i]->getImage().rgba);
        // What the worker found of the alpha is what this thread finds.
        const int w = got[i]->getPixelsWide(), h = got[i]->getPixelsHigh();
        int bounds[2][4] = {{0, 0, w, h}, {0, 0, w, h}};
        EXPECT_EQ(got[i]->visibleBounds(bounds[0][0], bounds[0][1], bounds[0][2], bounds[0][3]),
                  expected[i]->visibleBounds(bounds[1][0], bounds[1][1], bounds[1][2], bounds[1][3]));
        EXPECT_EQ(std::vector<int>(bounds[0], bounds[0] + 4), std::vector<int>(bounds[1], bounds[1] + 4));
        EXPECT_EQ(got[i]->isRegionOpaque(0, 0, w / 2, h / 2), expected[i]->isRegionOpaque(0, 0, w / 2, h / 2));
        EXPECT_EQ(cache.getTextureForKey(files[i]), got[i]);
    }
    EXPECT_EQ(logLinesWith("render/broken.png"), 1);
    EXPECT_EQ(cache.prefetchedCount(), 0u);

    // Pixels nobody asked for go with the cache's textures.
    cache.prefetch({"render/atlas.png"});  // cached already: nothing to do
    EXPECT_EQ(cache.prefetchedCount(), 0u);
    cache.removeAllTextures();
    cache.prefetch({"render/atlas.png"});
    EXPECT_EQ(cache.prefetchedCount(), 1u);
    cache.removeAllTextures();
    EXPECT_EQ(cache.prefetchedCount(), 0u);
}

TEST_F(TextureLoading, UnreadableImagesGiveNothingAndOneLine) {
    for (const char* file : {"render/nosuch.png", "render/broken.png", "../outside.png"}) {
        SCOPED_TRACE(file);
        logLines.clear();
        EXPECT_EQ(TextureCache::getInstance().addImage(file), nullptr);
        EXPECT_EQ(Sprite::create(file), nullptr);
        EXPECT_GE(logLinesWith(file), 1);
    }
}

}  // namespace

TEST_F(TextureLoading, AWindowRendererHoldsATextureOnceAndKeepsDrawingIt) {
    Image holed;  // 2×1: left texel opaque red, right see-through
    holed.width = 2;
    holed.height = 1;
    holed.rgba = {255, 0, 0, 255, 255, 0, 0, 0};
    Texture2D* texture = TextureCache::getInstance().addImage(std::move(holed), "holed");
    canvas.renderer().setReleasePixelsAfterUpload(true);
    RefPtr<Node> root = Node::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(40);
    sprite->setPosition(400, 240);
    root->addChild(sprite);
    for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from the device copy
        canvas.render(root);
        EXPECT_TRUE(near(canvas.pixelAt({365, 240}), kRed));
        EXPECT_TRUE(near(canvas.pixelAt({435, 240}), kBlack));
    }
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_TRUE(texture->isRegionOpaque(0, 0, 1, 1));  // what drawing needs to know survives
    EXPECT_FALSE(texture->isRegionOpaque(0, 0, 2, 1));
    int x0 = 0, y0 = 0, x1 = 2, y1 = 1;
    EXPECT_TRUE(texture->visibleBounds(x0, y0, x1, y1));
    EXPECT_EQ(x1, 1);  // the see-through texel is known as such
    x0 = 1, y0 = 0, x1 = 2, y1 = 1;
    EXPECT_FALSE(texture->visibleBounds(x0, y0, x1, y1));
}

namespace {

/// The colours under a row of points across a sprite, to tell a picture from another.
std::vector<Color4B> colorsAcross(const OffscreenCanvas& canvas, const Sprite* sprite) {
    const Rect box = sprite->getBoundingBox();
    std::vector<Color4B> colors;
    for (int i = 1; i < 16; ++i) colors.push_back(canvas.pixelAt({box.getMinX() + box.size.width * float(i) / 16, box.getMidY()}));
    return colors;
}

bool sameColors(const std::vector<Color4B>& a, const std::vector<Color4B>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    return a.size() == b.size();
}

constexpr uint64_t kIdleFrames = 30;
constexpr int kFramesToUnload = 100;  // past the idle frames and the once-a-second look

}  // namespace

TEST_F(TextureLoading, TheWindowUnloadsPicturesNotDrawnLatelyAndReadsTheirFilesAgainWhenTheyComeBack) {
    canvas.renderer().setReleasePixelsAfterUpload(true);
    canvas.renderer().setUnloadIdleTextures(kIdleFrames);
    Texture2D* shown = TextureCache::getInstance().addImage("render/font.png");
    Texture2D* leaving = TextureCache::getInstance().addImage("render/atlas.png");
    Image striped{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    Texture2D* made = TextureCache::getInstance().addImage(std::move(striped), "made");  // no file to read again
    ASSERT_TRUE(shown && leaving && made);
    RefPtr<Node> root = Node::create();
    Sprite* leavingSprite = Sprite::createWithTexture(leaving);
    leavingSprite->setScale(4);
    leavingSprite->setPosition(400, 240);
    Sprite* shownSprite = Sprite::createWithTexture(shown);
    shownSprite->setPosition(100, 100);
    Sprite* madeSprite = Sprite::createWithTexture(made);
    madeSprite->setPosition(700, 100);
    madeSprite->setVisible(false);
    Image mostlyClear{4, 1, {0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};  // only its left texel shows
    Texture2D* unseen = TextureCache::getInstance().addImage(std::move(mostlyClear), "mostly-clear");
    Sprite* unseenSprite = Sprite::createWithTexture(unseen, Rect(2, 0, 2, 1));  // nor the texel filtering reads
    unseenSprite->setPosition(700, 300);
    for (Node* n : {static_cast<Node*>(leavingSprite), static_cast<Node*>(shownSprite), static_cast<Node*>(madeSprite),
                    static_cast<Node*>(unseenSprite)})
        root->addChild(n);
    canvas.render(root);
    const std::vector<Color4B> before = colorsAcross(canvas, leavingSprite);
    EXPECT_EQ(unseen->getDeviceHandle(&canvas.renderer()), nullptr);  // drawn, but nothing of it shows
    EXPECT_TRUE(unseen->hasPixels());

    leavingSprite->setVisible(false);
    for (int frame = 0; frame < kFramesToUnload; ++frame) {
        driver.runFrames(1);
        canvas.render(root);
    }
    EXPECT_FALSE(leaving->isResident());
    EXPECT_TRUE(shown->isResident());  // drawn every frame
    EXPECT_TRUE(made->isResident());   // never drawn, but nothing could bring it back

    leavingSprite->setVisible(true);
    canvas.render(root);
    EXPECT_TRUE(leaving->isResident());
    EXPECT_TRUE(sameColors(colorsAcross(canvas, leavingSprite), before));
    EXPECT_TRUE(logLines.empty());
}

// When the file has changed or gone by the time it is read again, the picture is left out with
// one line, not a line a frame.
TEST_F(TextureLoading, APictureWhoseFileCannotBeReadAgainDrawsNothingAndSaysSoOnce) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"replaced by a picture of another size",
         [](const fs::path& file) { fs::copy_file(fs::path(RUNNER_TEST_DATA) / "render/font.png", file, fs::copy_options::overwrite_existing); }},
        {"removed", [](const fs::path& file) { fs::remove(file); }},
    };
    // A folder of its own: the suite runs this test in two processes at once.
    const testsupport::TempDir temp;
    const fs::path folder = temp.path / "unload-spoiled";
    canvas.renderer().setReleasePixelsAfterUpload(true);
    canvas.renderer().setUnloadIdleTextures(kIdleFrames);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(fs::path(RUNNER_TEST_DATA) / "render/atlas.png", folder / "picture.png");
        FileUtils::getInstance().setAssetRoot(folder.string());
        TextureCache::getInstance().removeAllTextures();
        logLines.clear();
        RefPtr<Sprite> sprite = Sprite::create("picture.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setScale(4);
        sprite->setPosition(400, 240);
        canvas.render(sprite);
        sprite->setVisible(false);
        for (int frame = 0; frame < kFramesToUnload; ++frame) {
            driver.runFrames(1);
            canvas.render(sprite);
        }
        ASSERT_FALSE(sprite->getTexture()->isResident());

        c.spoil(folder / "picture.png");
        sprite->setVisible(true);
        size_t linesAfterFirstFrame = 0;
        for (int frame = 0; frame < 3; ++frame) {
            canvas.render(sprite);
            for (const Color4B color : colorsAcross(canvas, sprite)) EXPECT_TRUE(near(color, kBlack));
            if (frame == 0) linesAfterFirstFrame = logLines.size();
        }
        EXPECT_EQ(logLinesWith("could not be read again"), 1);
        EXPECT_EQ(logLines.size(), linesAfterFirstFrame);  // nothing more in later frames
    }
    fs::remove_all(folder);
}

// Opacity is packed 64 pixels to a word; regions on both sides of a word's edge, and whole
// textures that are all opaque, all clear or mixed.
TEST(TextureOpacity, RegionsAcrossWordEdgesAndWholeTextures) {
    const auto texture = [](int width, std::vector<int> seeThrough, uint8_t alpha = 0) {
        Image image;
        image.width = width;
        image.height = 2;
        image.rgba.assign(size_t(width) * 2 * 4, 255);
        for (int p : seeThrough) image.rgba[size_t(p) * 4 + 3] = alpha;
        return RefPtr<Texture2D>(Texture2D::createWithImage(std::move(image)));
    };
    const RefPtr<Texture2D> mixed = texture(70, {65, 70 + 3});  // (65, 0) and (3, 1) see-through
    struct Case {
        int x0, y0, x1, y1;
        bool opaque;
    } cases[] = {{0, 0, 65, 1, true}, {60, 0, 66, 1, false}, {66, 0, 70, 2, true}, {0, 1, 3, 2, true},
                 {0, 1, 4, 2, false}, {0, 0, 70, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        EXPECT_EQ(mixed->isRegionOpaque(c.x0, c.y0, c.x1, c.y1), c.opaque);
    }
    EXPECT_FALSE(mixed->isFullyTransparent());
    EXPECT_TRUE(texture(70, {})->isRegionOpaque(0, 0, 70, 2));
    std::vector<int> all(140);
    for (int p = 0; p < 140; ++p) all[size_t(p)] = p;
    EXPECT_TRUE(texture(70, all)->isFullyTransparent());
    EXPECT_FALSE(texture(70, all, 1)->isFullyTransparent());
    // A map found of another image would be read past its end.
    EXPECT_EQ(Texture2D::createWithImage(mixed->getImage(), AlphaMap::of(texture(10, {3})->getImage())), nullptr);
}

TEST_F(TextureLoading, AOneColourTextureStoresOnePixelAndStillFillsEveryRectangleDrawnFromIt) {
    struct Case {
        const char* key;
        Color4B colour;
        Color4B drawn;  // over the black clear
        bool opaque;
    };
    const Case cases[] = {
        {"shade-opaque", kBlue, kBlue, true},
        {"shade-half", {255, 0, 0, 128}, {128, 0, 0, 255}, false},
    };
    canvas.renderer().setReleasePixelsAfterUpload(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Texture2D* texture = solidTexture(c.colour, 200, 100, c.key);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isOneColour());
        EXPECT_EQ(texture->getImage().rgba.size(), 4u);
        EXPECT_EQ(texture->getContentSize(), Size(200, 100));
        EXPECT_EQ(texture->isRegionOpaque(10, 10, 50, 50), c.opaque);
        RefPtr<Node> root = Node::create();
        Sprite* whole = Sprite::createWithTexture(texture);  // x 50..250, y 190..290
        whole->setPosition(150, 240);
        root->addChild(whole);
        Sprite* corner = Sprite::createWithTexture(texture, Rect(150, 20, 50, 60));  // x 475..525, y 210..270
        corner->setPosition(500, 240);
        root->addChild(corner);
        canvas.render(root);
        for (const Vec2 at : {Vec2(52, 192), Vec2(248, 288), Vec2(150, 240), Vec2(477, 212), Vec2(523, 268)})
            EXPECT_TRUE(near(canvas.pixelAt(at), c.drawn)) << "at " << at.x << ", " << at.y;
        EXPECT_TRUE(near(canvas.pixelAt({350, 240}), kBlack));
    }

    Image lastDiffers;  // one colour but for the last pixel: every pixel is kept
    lastDiffers.width = 3;
    lastDiffers.height = 2;
    for (int i = 0; i < 6; ++i) lastDiffers.rgba.insert(lastDiffers.rgba.end(), {0, 0, 255, 255});
    lastDiffers.rgba.back() = 254;
    Texture2D* mixed = TextureCache::getInstance().addImage(std::move(lastDiffers), "last-differs");
    ASSERT_NE(mixed, nullptr);
    EXPECT_FALSE(mixed->isOneColour());
    EXPECT_EQ(mixed->getImage().rgba.size(), 24u);
    EXPECT_FALSE(mixed->isRegionOpaque(0, 0, 3, 2));
}
