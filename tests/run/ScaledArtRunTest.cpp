// The finer art (assets/2x) changes pixels only: the same run frame draws every quad at the same
// design rectangle with either art, so layout, collision and the rules never see which is loaded.
#include <cstdlib>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/run/RunFixture.h"

namespace {

/// What the scene hands a renderer, before any batching: each draw's corners and colours, and
/// the content scale of the texture it samples.
struct DrawList final : eng::Renderer {
    std::vector<float> corners;
    std::vector<uint32_t> colours;
    int textured = 0, finer = 0;
    void drawTriangles(eng::Texture2D* texture, const eng::Vertex* v, int count, const int*, int,
                       eng::BlendMode) override {
        for (int i = 0; i < count; ++i) {
            corners.push_back(v[i].x);
            corners.push_back(v[i].y);
            colours.push_back(uint32_t(v[i].color.r) << 24 | uint32_t(v[i].color.g) << 16 |
                              uint32_t(v[i].color.b) << 8 | v[i].color.a);
        }
        textured += texture != nullptr;
        finer += texture && texture->getContentScale() == 2;
    }
    void flush() override {}
    int getDrawCallCount() const override { return 0; }
    void resetDrawCallCount() override {}
};

class ScaledArtRun : public RunFixture {
protected:
    /// A fresh process's state, the art of `scale` chosen, then the run and results of one seed.
    void play(float scale, DrawList& run, DrawList& results) {
        eng::Director::reset();
        GameGlobal::destroyInstance();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::ArmatureDataManager::getInstance().clear();
        eng::TextureCache::getInstance().removeAllTextures();
        srand48(7);
        // The game's own tree and level, as the game finds them.
        eng::FileUtils::getInstance().setScaledArt(scale == 1 ? "" : "2x", scale);
        ASSERT_TRUE(testsupport::useGameAssets(RUNNER_SOURCE_DIR "/assets", ""));
        eng::Scene* scene = GameScene::createScene();
        ASSERT_NE(scene, nullptr);
        eng::Director::getInstance().runWithScene(scene);
        driver.runFrames(150);
        eng::Director::getInstance().drawScene(run);
        ASSERT_NE(showResults(1000, 800, 80), nullptr);
        driver.runFrames(30);
        eng::Director::getInstance().drawScene(results);
    }
    void TearDown() override {
        eng::FileUtils::getInstance().setScaledArt("", 1);
        RunFixture::TearDown();
    }
};

TEST_F(ScaledArtRun, EveryQuadKeepsItsDesignRectangleWithTheFinerArt) {
    DrawList run1, results1, run2, results2;
    play(1, run1, results1);
    play(2, run2, results2);
    for (const auto* pair : {&run1, &results1}) {
        const DrawList& fine = pair == &run1 ? run2 : results2;
        SCOPED_TRACE(pair == &run1 ? "run" : "results");
        EXPECT_EQ(pair->finer, 0);
        EXPECT_GT(fine.finer, fine.textured / 3) << fine.finer << " of " << fine.textured;  // the atlases, not the pictures
        ASSERT_EQ(fine.corners.size(), pair->corners.size());
        for (size_t i = 0; i < pair->corners.size(); ++i)
            ASSERT_NEAR(fine.corners[i], pair->corners[i], 1e-3f) << "corner value " << i;
        EXPECT_EQ(fine.colours, pair->colours);
    }
}

}  // namespace
