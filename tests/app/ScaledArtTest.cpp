// Which art an output reads, at start-up and when the window is resized across the threshold.
#include "start/ScaledArt.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/support/GameAssets.h"

namespace {

float scaleOfFrame(const char* name) {
    const eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().findSpriteFrame(name);
    return frame ? frame->getTexture()->getContentScale() : 0;
}

TEST(ScaledArt, OutputsFromHalfAsLargeAgainReadTheFinerAtlasesFromTheNextScreenOn) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    for (const auto& [scale, finer] : {std::pair{1.0f, false}, {1.49f, false}, {1.5f, true}, {3.0f, true}}) {
        SCOPED_TRACE(scale);
        ScaledArt::follow(1);
        ScaledArt::follow(scale);  // at start-up: nothing is registered yet
        EXPECT_EQ(files.getScaledArt(), finer ? ScaledArt::kFolder : "");
        EXPECT_EQ(eng::SpriteFrameCache::getInstance().findSpriteFrame("collider.png"), nullptr);
    }
    ScaledArt::follow(1);
    ASSERT_TRUE(testsupport::useGameAssets(RUNNER_SOURCE_DIR "/assets", ""));
    eng::SpriteFrame* held = eng::SpriteFrameCache::getInstance().findSpriteFrame("jinbi.png");
    ASSERT_NE(held, nullptr);
    held->retain();  // as a sprite of the screen showing holds it
    EXPECT_EQ(scaleOfFrame("jinbi.png"), 1);
    ScaledArt::follow(2.25f);  // the window made larger
    EXPECT_EQ(scaleOfFrame("jinbi.png"), 2);
    EXPECT_EQ(scaleOfFrame("hero_head.png"), 2);  // the armatures' atlases too
    EXPECT_EQ(eng::SpriteFrameCache::getInstance().findSpriteFrame("jinbi.png")->getRect().size, held->getRect().size);
    EXPECT_EQ(held->getTexture()->getContentScale(), 1);
    held->release();
    ScaledArt::follow(1.2f);  // and smaller again
    EXPECT_EQ(scaleOfFrame("jinbi.png"), 1);
    EXPECT_EQ(files.getScaledArt(), "");
}

// The browser downloads the finer atlases apart: until they are in, the design-size ones draw.
TEST(ScaledArt, FilesThatArriveLaterAreReadOnceTheyAreIn) {
    namespace fs = std::filesystem;
    const testsupport::TempDir dir;
    const fs::path data = RUNNER_TEST_DATA;
    fs::create_directories(dir.path / "render");
    for (const char* file : {"atlas.png", "atlas.plist"}) fs::copy_file(data / "render" / file, dir.path / "render" / file);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoot(dir.path.string());
    ScaledArt::follow(3);
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("render/atlas.plist"));
    EXPECT_EQ(scaleOfFrame("red.png"), 1);
    fs::copy(data / "2x", dir.path / "2x", fs::copy_options::recursive);
    ScaledArt::filesArrived();
    EXPECT_EQ(scaleOfFrame("red.png"), 1);  // read again one atlas a call
    EXPECT_FALSE(ScaledArt::readNext());
    EXPECT_EQ(scaleOfFrame("red.png"), 2);
    EXPECT_EQ(eng::SpriteFrameCache::getInstance().findSpriteFrame("red.png")->getRect(), eng::Rect(0, 0, 16, 16));
    ScaledArt::follow(1);
}

}  // namespace
