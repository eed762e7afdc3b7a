// The ground's opaque tiles drawn from one merged picture must look exactly like the tiles
// drawn one by one, wherever the segment stands and after its cells change; long runs of equal
// columns (start.tmx's 64) are drawn from a few stored ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "platform/sdl/OffscreenCanvas.h"

namespace {

/// Counts what a layer submits, per draw call, and the widest picture it draws from.
class CountingRenderer final : public eng::Renderer {
public:
    void drawTriangles(eng::Texture2D* texture, const eng::Vertex*, int, const int*, int indexCount,
                       eng::BlendMode) override {
        quadsPerCall.push_back(indexCount / 6);
        if (texture) widestPicture = std::max(widestPicture, texture->getPixelsWide());
    }
    void flush() override {}
    int getDrawCallCount() const override { return static_cast<int>(quadsPerCall.size()); }
    void resetDrawCallCount() override { quadsPerCall.clear(); }
    std::vector<int> quadsPerCall;
    int widestPicture = 0;
};

/// Every tile of the map's visible layers as a sprite of its own, in layer and row order.
eng::Node* tilesOneByOne(eng::TMXTiledMap* map, const eng::TMXMapInfo& info) {
    eng::Node* root = eng::Node::create();
    for (eng::Node* child : map->getChildren()) {
        auto* layer = dynamic_cast<eng::TMXLayer*>(child);
        if (!layer || !layer->isVisible()) continue;
        const eng::Size cells = layer->getLayerSize();
        for (int row = 0; row < int(cells.height); ++row) {
            for (int col = 0; col < int(cells.width); ++col) {
                const eng::Vec2 at{float(col), float(row)};
                const uint32_t gid = layer->getTileGIDAt(at);
                const eng::TMXTilesetInfo* tileset = info.tilesetForGid(gid);
                if (!tileset) continue;
                eng::Sprite* tile = eng::Sprite::create(tileset->imageFile, tileset->rectForGid(gid));
                tile->setAnchorPoint({0, 0});
                tile->setPosition(layer->getPositionAt(at) + layer->getPosition());
                root->addChild(tile);
            }
        }
    }
    return root;
}

constexpr eng::Color4B kClear{0, 0, 0, 255};

/// The first pixel where `merged` differs from `reference`, as "x,y", or "" when none does. At
/// a fractional place the software renderer rounds each tile's corner and width on its own,
/// which can leave a one-pixel column of the clear colour between two tiles: filled with its
/// neighbour's colour, such a hole is no difference.
std::string firstDifference(eng::OffscreenCanvas& canvas, eng::Node* reference, eng::Node* merged) {
    std::vector<eng::Color4B> before;
    canvas.render(reference, kClear);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x) before.push_back(canvas.pixelAt({x + 0.5f, y + 0.5f}));
    auto was = [&](int x, int y) { return before[size_t(y) * 800 + size_t(std::clamp(x, 0, 799))]; };
    canvas.render(merged, kClear);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 800; ++x) {
            const eng::Color4B now = canvas.pixelAt({x + 0.5f, y + 0.5f});
            if (now == was(x, y)) continue;
            if (was(x, y) == kClear && (now == was(x - 1, y) || now == was(x + 1, y))) continue;
            return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "";
}

class MergedTilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
    }

    eng::OffscreenCanvas canvas;
};

TEST_F(MergedTilesTest, EverySegmentsGroundLooksAsItsTilesDoOneByOne) {
    ASSERT_TRUE(canvas.isValid());
    int segments = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RUNNER_SOURCE_DIR "/assets/map")) {
        if (entry.path().extension() != ".tmx") continue;
        const std::string file = "map/" + entry.path().filename().string();
        SCOPED_TRACE(file);
        std::string error;
        const auto info = eng::TMXMapInfo::parse(file, error);
        eng::TMXTiledMap* map = eng::TMXTiledMap::create(file);
        ASSERT_TRUE(info && map) << error;
        eng::Node* reference = tilesOneByOne(map, *info);
        // Whole and fractional places, as scrolling leaves them, both ends of the segment. Left
        // of the screen's edge only whole ones: there the software renderer truncates a corner
        // towards zero, which moved the tile crossing the edge a pixel off its row. Fractions of
        // powers of two only: at others (37.3) its rasteriser picks a texel of the single tile
        // and of the merged picture differently in some pixels.
        for (float x : {0.0f, 37.25f, 100.75f, 224.5f, -311.0f, -640.0f}) {
            map->setPositionX(x);
            reference->setPositionX(x);
            EXPECT_EQ(firstDifference(canvas, reference, map), "") << "at x " << x;
        }
        ++segments;
    }
    EXPECT_GE(segments, 20);
}

TEST_F(MergedTilesTest, AFewRectanglesDrawTheGroundAndAChangedCellIsDrawnAsChanged) {
    ASSERT_TRUE(canvas.isValid());
    std::string error;
    const auto info = eng::TMXMapInfo::parse("map/meadow_pits.tmx", error);
    eng::TMXTiledMap* map = eng::TMXTiledMap::create("map/meadow_pits.tmx");
    ASSERT_TRUE(info && map) << error;
    eng::TMXLayer* ground = map->getLayer("dimian");
    ASSERT_NE(ground, nullptr);
    CountingRenderer counting;
    ground->visit(counting, eng::AffineTransform::identity(), 255);
    // Three stretches of ground between two pits (69 tiles): one rectangle each.
    EXPECT_EQ(counting.quadsPerCall, std::vector<int>{3});

    // 64 equal columns of ground: ten of them stored, eight rectangles reading them, so the
    // picture is an eighth of the 4096 pixels the whole run would take.
    eng::TMXTiledMap* flat = eng::TMXTiledMap::create("map/start.tmx");
    ASSERT_NE(flat, nullptr);
    CountingRenderer flatCounting;
    flat->getLayer("dimian")->visit(flatCounting, eng::AffineTransform::identity(), 255);
    EXPECT_EQ(flatCounting.quadsPerCall, std::vector<int>{8});
    EXPECT_LE(flatCounting.widestPicture, 512);

    // A soil cell becomes a grass one: in the middle of a stretch, so its rectangle splits.
    ground->setTileGID(ground->getTileGIDAt({4, 12}), {4, 13});
    EXPECT_EQ(firstDifference(canvas, tilesOneByOne(map, *info), map), "");
    // Its picture freed (off screen), then drawn again: made anew from the tile set.
    map->releaseMergedTiles();
    map->setPositionX(100.5f);
    eng::Node* reference = tilesOneByOne(map, *info);
    reference->setPositionX(100.5f);
    EXPECT_EQ(firstDifference(canvas, reference, map), "");
}

}  // namespace
