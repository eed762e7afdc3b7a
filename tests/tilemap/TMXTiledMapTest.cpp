/*
 * Checks the TMX loader and tile layers from four sides: parsing, drawing, refusal of bad input,
 * and the repository's own maps. The fixture points the shared Director, FileUtils and log sink at
 * the test data before each of its tests, since those outlive a single test. Maps are then visited
 * with a renderer that stores their quads, or rendered on an offscreen canvas and probed pixel by
 * pixel. Inline XML given straight to the parser covers the refusals. The last two tests do
 * without the fixture: one reads the game's tile set, the other starts an external rasterizer for
 * each map file.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "platform/sdl/OffscreenCanvas.h"

// The process environment, declared here so that the rasterizer test can copy it for the program
// it starts.
extern char** environ;

namespace {

/// Keeps what a map submits, one entry per drawTriangles call.
class CaptureRenderer final : public eng::Renderer {
public:
    // One draw call. The texture is a plain pointer that owns nothing; the vertices are this
    // record's own copy.
    struct Call {
        eng::Texture2D* texture;
        std::vector<eng::Vertex> vertices;
        int indexCount;
    };
    // The vertices are copied because the caller's array need only last for the call, while the
    // tests read them after visit() has returned. Index values and blend mode are dropped: the
    // tests count indices but never follow them.
    void drawTriangles(eng::Texture2D* texture, const eng::Vertex* vertices, int vertexCount, const int*,
                       int indexCount, eng::BlendMode) override {
        calls.push_back({texture, std::vector<eng::Vertex>(vertices, vertices + vertexCount), indexCount});
    }
    void flush() override {}
    int getDrawCallCount() const override { return static_cast<int>(calls.size()); }
    void resetDrawCallCount() override { calls.clear(); }

    std::vector<Call> calls;
};

// Base of the tests that load files from the test data. Log lines are collected rather than
// printed, so a test can require silence or an exact number of messages.
class TMXTiledMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_TEST_DATA);
        eng::FileUtils::getInstance().setSearchPaths({});
        // The sink captures this fixture by pointer, so it must be replaced before the fixture is
        // destroyed; TearDown does that.
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override { eng::setLogSink({}); }

    // Grows through the whole test; a test that counts the lines of one load clears it first.
    std::vector<std::string> logs;
};

// Runs one set of expectations against several files; the parameter is the part of the file name
// that differs.
class TMXEncodingTest : public TMXTiledMapTest, public ::testing::WithParamInterface<const char*> {};

// The expected values do not depend on the parameter, so each encoding must yield the same map. A
// change to one of the files has to be made in all of them.
TEST_P(TMXEncodingTest, LoadsTilesLayersAndObjects) {
    eng::TMXTiledMap* map = eng::TMXTiledMap::create(std::string("tilemap/map_") + GetParam() + ".tmx");
    // The first log line usually tells why loading failed, but indexing an empty vector would be
    // undefined, hence the check.
    ASSERT_NE(map, nullptr) << (logs.empty() ? "" : logs[0]);
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(map->getMapSize(), eng::Size(4, 3));
    EXPECT_EQ(map->getTileSize(), eng::Size(8, 8));
    // Cells times tile size: 4 × 8 = 32 wide and 3 × 8 = 24 high.
    EXPECT_EQ(map->getContentSize(), eng::Size(32, 24));
    EXPECT_EQ(map->getProperty("level").asInt(), 7);

    eng::TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getTileGIDAt({0, 0}), 1u);
    EXPECT_EQ(ground->getTileGIDAt({2, 0}), 0u);
    EXPECT_EQ(ground->getTileGIDAt({3, 0}), 2u);  // flip bit masked off
    EXPECT_EQ(ground->getTileGIDWithFlagsAt({3, 0}), 2u | eng::kTileFlippedHorizontally);
    EXPECT_EQ(ground->getTileGIDAt({2, 1}), 3u);
    EXPECT_EQ(ground->getTileGIDAt({3, 2}), 1u);
    // Columns run from 0 to 3, so column 4 is the first one past the edge; it reads as an empty
    // cell, not as an error.
    EXPECT_EQ(ground->getTileGIDAt({4, 0}), 0u);  // outside
    EXPECT_TRUE(ground->isVisible());
    EXPECT_FALSE(map->getLayer("deco")->isVisible());
    EXPECT_EQ(map->getLayer("glass")->getOpacity(), 128);
    EXPECT_EQ(map->getLayer("nope"), nullptr);

    // Map height is 3 × 8 = 24 px; y = 24 − yFile − height.
    eng::TMXObjectGroup* cells = map->getObjectGroup("cell");
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->getObjects().size(), 3u);
    // Its y of 12 comes from a file y of 4: 24 − 4 − 8 = 12, the bottom edge measured upwards.
    const eng::ValueMap& ground0 = cells->getObjects()[0];
    EXPECT_EQ(ground0.at("name").asString(), "dimian");
    EXPECT_EQ(ground0.at("type").asString(), "ground");
    EXPECT_FLOAT_EQ(ground0.at("x").asFloat(), 8);
    EXPECT_FLOAT_EQ(ground0.at("y").asFloat(), 12);
    EXPECT_FLOAT_EQ(ground0.at("width").asFloat(), 16);
    EXPECT_FLOAT_EQ(ground0.at("height").asFloat(), 8);
    // Custom properties sit in the same map as the built-in keys and are read back here as int,
    // float, bool and string.
    EXPECT_EQ(ground0.at("speed").asInt(), 3);
    EXPECT_FLOAT_EQ(ground0.at("ratio").asFloat(), 0.5f);
    EXPECT_TRUE(ground0.at("solid").asBool());
    EXPECT_EQ(ground0.at("label").asString(), "first");
    // A point has no height, so only the axis is turned over: a file y of 20 gives 24 − 20 − 0 =
    // 4.
    const eng::ValueMap spot = cells->getObject("spot");
    EXPECT_FLOAT_EQ(spot.at("x").asFloat(), 4);
    EXPECT_FLOAT_EQ(spot.at("y").asFloat(), 4);
    EXPECT_FLOAT_EQ(spot.at("width").asFloat(), 0);
    // A tile object's file y is its bottom edge already.
    EXPECT_FLOAT_EQ(cells->getObject("crate").at("y").asFloat(), 0);
    // An unknown object name gives an empty map, whereas an unknown group name, below, gives null.
    // A group without objects still exists and is not null.
    EXPECT_TRUE(cells->getObject("nobody").empty());
    ASSERT_NE(map->getObjectGroup("empty"), nullptr);
    EXPECT_TRUE(map->getObjectGroup("empty")->getObjects().empty());
    EXPECT_EQ(map->getObjectGroup("dj"), nullptr);
}

// Each value completes a file name: "csv" loads tilemap/map_csv.tmx. A new encoding needs a file
// of that pattern with the same contents.
INSTANTIATE_TEST_SUITE_P(Encodings, TMXEncodingTest, ::testing::Values("csv", "base64", "zlib", "gzip"));

// Looks at the submitted geometry itself: the number of calls, the quads in each, and which corner
// of the picture each corner of a flipped tile reads.
TEST_F(TMXTiledMapTest, DrawsEachVisibleLayerAsOneBatchWithFlipsHonoured) {
    eng::TMXTiledMap* map = eng::TMXTiledMap::create("tilemap/map_zlib.tmx");
    ASSERT_NE(map, nullptr);
    CaptureRenderer renderer;
    map->visit(renderer, eng::AffineTransform::identity(), 255);
    // This must be an ASSERT, since the lines below index both calls.
    ASSERT_EQ(renderer.calls.size(), 2u);  // ground and glass; deco is hidden
    // Eight of the 12 cells hold a tile. Each takes 4 vertices and 6 indices (two triangles), so
    // 32 vertices and 48 indices; empty cells submit nothing.
    EXPECT_EQ(renderer.calls[0].vertices.size(), 8u * 4u);
    EXPECT_EQ(renderer.calls[0].indexCount, 8 * 6);
    // The glass layer's opacity of 128 arrives in the vertex colour, the map having been visited
    // at full opacity, 255.
    EXPECT_EQ(renderer.calls[1].vertices.at(0).color.a, 128);

    // Tile set 20×20 px, margin 1, spacing 2: tile n (0-based) spans from 1 + 10 × (n mod 2), 1 + 10 × (n / 2)
    // for 8 px. Each tile is one quad of bottom-left, bottom-right, top-left, top-right.
    enum Corner { kBottomLeft, kBottomRight, kTopLeft, kTopRight };
    // One expected corner. The enum's order must match the order of vertices in a quad, as its
    // value is used as an offset into the quad.
    struct Case {
        const char* what;
        float tileX, tileY;  // the tile's bottom-left on the map
        Corner corner;
        float u, v;
    };
    // Map y grows upwards and v grows downwards. Gid 2 is n = 1, spanning 11 to 19 across and 1 to
    // 9 down; mirrored, its bottom-left corner reads u = 19/20 and keeps v = 9/20. The diagonal
    // flip of gid 4 exchanges bottom-left and top-right while the other two corners stay, which is
    // why three of its corners are listed.
    const Case cases[] = {
        {"gid 1 as is", 0, 16, kBottomLeft, 1 / 20.f, 9 / 20.f},
        {"gid 1 as is", 0, 16, kTopRight, 9 / 20.f, 1 / 20.f},
        {"gid 2 flipped horizontally", 24, 16, kBottomLeft, 19 / 20.f, 9 / 20.f},
        {"gid 3 flipped vertically", 16, 8, kBottomLeft, 1 / 20.f, 11 / 20.f},
        {"gid 4 flipped diagonally", 8, 0, kBottomLeft, 19 / 20.f, 11 / 20.f},
        {"gid 4 flipped diagonally", 8, 0, kTopLeft, 11 / 20.f, 11 / 20.f},
        {"gid 4 flipped diagonally", 8, 0, kBottomRight, 19 / 20.f, 19 / 20.f},
    };
    const std::vector<eng::Vertex>& vertices = renderer.calls[0].vertices;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " corner " + std::to_string(c.corner));
        // Finds the quad by its first vertex, the bottom-left, so the order in which tiles are
        // submitted does not matter. Comparing floats exactly works because the positions are
        // small whole numbers.
        const eng::Vertex* v = nullptr;
        for (size_t i = 0; i + 3 < vertices.size(); i += 4)
            if (vertices[i].x == c.tileX && vertices[i].y == c.tileY) v = &vertices[i + static_cast<size_t>(c.corner)];
        ASSERT_NE(v, nullptr);
        EXPECT_FLOAT_EQ(v->u, c.u);
        EXPECT_FLOAT_EQ(v->v, c.v);
    }
}

// Follows the flips through to real pixels, where a wrong texture row order or winding would show
// even if the stored vertices looked right.
TEST_F(TMXTiledMapTest, RendersFlippedTilesOnScreen) {
    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    eng::TMXTiledMap* map = eng::TMXTiledMap::create("tilemap/map_csv.tmx");
    ASSERT_NE(map, nullptr);
    // At this scale a tile is 64 units wide and the map 256 × 192. Tile (3, 0) covers x 192 to 256
    // and y 128 to 192, so a probe 4 units in from a corner hits the middle of that corner's
    // texel.
    map->setScale(8);  // one texel is 8 × 8 design units; probes sit on texel centres
    canvas.render(map);
    auto isWhite = [](eng::Color4B c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    // Tile (3, 0), gid 2 flipped horizontally: its white corner texel moves to the top-right.
    EXPECT_TRUE(isWhite(canvas.pixelAt({256 - 4, 192 - 4})));
    // The opposite top corner is green without red, so the white texel has moved and was not
    // merely copied.
    EXPECT_EQ(canvas.pixelAt({192 + 4, 192 - 4}).g, 255);
    EXPECT_EQ(canvas.pixelAt({192 + 4, 192 - 4}).r, 0);
    // Tile (2, 1), gid 3 flipped vertically: white at the bottom-left.
    EXPECT_TRUE(isWhite(canvas.pixelAt({128 + 4, 64 + 4})));
    // The hidden deco layer leaves tile (2, 0) empty.
    EXPECT_EQ(canvas.pixelAt({128 + 32, 128 + 32}), (eng::Color4B{0, 0, 0, 255}));
}

// Changes made after loading must reach the next visit, whether to a layer's visibility or to its
// cells.
TEST_F(TMXTiledMapTest, HidingALayerOrChangingATileChangesWhatIsDrawn) {
    eng::TMXTiledMap* map = eng::TMXTiledMap::create("tilemap/map_csv.tmx");
    ASSERT_NE(map, nullptr);
    CaptureRenderer renderer;
    map->getLayer("ground")->setVisible(false);
    map->getLayer("deco")->setVisible(true);
    map->visit(renderer, eng::AffineTransform::identity(), 255);
    ASSERT_EQ(renderer.calls.size(), 2u);  // deco and glass, one tile each
    EXPECT_EQ(renderer.calls[0].vertices.size(), 4u);

    // The layer starts with one tile, at (1, 1). Setting (0, 0) makes two quads, 8 vertices;
    // removing both must leave no quad behind.
    eng::TMXLayer* deco = map->getLayer("deco");
    deco->setTileGID(2, {0, 0});
    renderer.calls.clear();
    map->visit(renderer, eng::AffineTransform::identity(), 255);
    EXPECT_EQ(renderer.calls[0].vertices.size(), 8u);
    deco->removeTileAt({0, 0});
    deco->removeTileAt({1, 1});
    EXPECT_EQ(deco->getBatchCount(), 0u);
}

// The three files fail at different stages, yet the caller sees the same result: null, and a
// single message that names the file.
TEST_F(TMXTiledMapTest, BrokenOrMissingFilesGiveNoMapAndOneLineNamingTheFile) {
    for (const char* file : {"tilemap/missing.tmx", "tilemap/broken_truncated.tmx", "tilemap/broken_size.tmx"}) {
        // Without this the count below would include the messages of the files before.
        logs.clear();
        EXPECT_EQ(eng::TMXTiledMap::create(file), nullptr) << file;
        ASSERT_EQ(logs.size(), 1u) << file;
        EXPECT_NE(logs[0].find(file), std::string::npos) << logs[0];
    }
}

TEST_F(TMXTiledMapTest, RejectsWhatItCannotDraw) {
    // The placeholders take orientation, infinite, encoding, compression and data, in that order,
    // which is not the order of the fields in Case.
    const char* header = "<map orientation=\"%s\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\" infinite=\"%d\">"
                         "<layer name=\"a\" width=\"1\" height=\"1\"><data encoding=\"%s\"%s>%s</data></layer></map>";
    // The compression field is a whole attribute with its leading space, or empty for none,
    // because it is pasted straight after the encoding's closing quote.
    struct Case {
        const char *orientation, *encoding, *compression, *data;
        int infinite;
        bool ok;
    };
    // The map has a single cell, so a lone number is a full layer and "1,2" is one too many. The
    // upper limit of an id is 2^32 − 1 = 4294967295. Rows expected to load sit beside the refused
    // ones, so a parser that refused everything would fail too.
    const Case cases[] = {
        {"orthogonal", "csv", "", "1", 0, true},
        {"orthogonal", "csv", "", "1,2", 0, false},               // too many tiles
        {"orthogonal", "csv", "", "x", 0, false},
        {"orthogonal", "csv", "", "4294967295", 0, true},         // the largest id, every flag bit set
        {"orthogonal", "csv", "", "4294967296", 0, false},        // past 32 bits: no tile id
        {"isometric", "csv", "", "1", 0, false},
        {"orthogonal", "csv", "", "1", 1, false},
        {"orthogonal", "base64", " compression=\"zstd\"", "AQAAAA==", 0, false},
        {"orthogonal", "base64", "", "AQAAAA==", 0, true},
        {"orthogonal", "base64", " compression=\"zlib\"", "AQAAAA==", 0, false},  // not compressed
    };
    for (const Case& c : cases) {
        char text[1024];
        std::snprintf(text, sizeof text, header, c.orientation, c.infinite, c.encoding, c.compression, c.data);
        std::string error;
        EXPECT_EQ(eng::TMXMapInfo::parseText(text, "", error) != nullptr, c.ok) << text << " " << error;
    }
}

// A map costs memory by its cells once built and drawn; a few bytes can name millions of them,
// so the sizes of all its layers together are checked before any tile is read.
TEST_F(TMXTiledMapTest, MapsWhoseCellsNeedTooMuchMemoryAreRefusedBeforeTheirTilesAreRead) {
    // Builds one layer's XML with all cells empty: a 3 × 1 layer gives "0,0,0". Without tiles its
    // data element is left blank while the size still claims them.
    const auto layer = [](int width, int height, bool withTiles) {
        std::string data;
        if (withTiles) {
            for (int i = 0; i < width * height; ++i) data += i ? ",0" : "0";
        }
        return "<layer name=\"l\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
               "\"><data encoding=\"csv\">" + data + "</data></layer>";
    };
    // 500 × 600 is 300,000 cells and must pass; two such layers, 600,000 cells, must not. The
    // limit therefore lies between those totals and counts the sum, not the largest layer.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> layers;
        bool ok;
    } cases[] = {
        {"one layer under the limit", {{500, 600}}, true},
        {"4096 x 4096 in an 87 KB file", {{4096, 4096}}, false},
        {"two layers each under it, together over", {{500, 600}, {500, 600}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The map calls itself 1 × 1, so the refusal has to come from the sizes of the layers.
        std::string text = "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">";
        // The layer that is refused carries no tiles: the refusal must come before they are read.
        for (size_t i = 0; i < c.layers.size(); ++i)
            text += layer(c.layers[i].first, c.layers[i].second, c.ok || i + 1 < c.layers.size());
        text += "</map>";
        std::string error;
        EXPECT_EQ(eng::TMXMapInfo::parseText(text, "", error) != nullptr, c.ok) << error;
        // A blank data element could be refused for having too few tiles as well; requiring "MB"
        // in the message proves that the memory check was what refused it.
        if (!c.ok) {
            EXPECT_NE(error.find("MB"), std::string::npos) << error;
        }
    }
}

/// Every map in the repository must also open in the editor's own renderer.
// A window of another size than the design scales the ground, and the window's linear filter
// then reads up to half a texel past a tile's edge: every tile of the game's tile set lies in a
// ring of copies of its own edge, or the ground shows a seam of a neighbour's colour between
// tiles (the offscreen canvas samples the nearest texel, so the tile set itself is checked).
TEST(GameTileSet, EveryTileIsRingedByItsOwnEdgePixels) {
    eng::Director::reset();
    eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
    eng::FileUtils::getInstance().setSearchPaths({});
    std::string error;
    const auto map = eng::TMXMapInfo::parse("map/first_jump.tmx", error);
    ASSERT_NE(map, nullptr) << error;
    ASSERT_EQ(map->tilesets.size(), 1u);
    const eng::TMXTilesetInfo& set = map->tilesets.front();
    const auto bytes = eng::FileUtils::getInstance().getDataFromFile(set.imageFile);
    ASSERT_TRUE(bytes.has_value()) << set.imageFile;
    eng::Image image;
    ASSERT_TRUE(eng::Platform::imageDecoder()->decode(*bytes, image));
    // Four bytes per pixel, rows from the top: in a picture 20 wide, (3, 2) starts at byte (2 × 20
    // + 3) × 4 = 172.
    const auto pixel = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
        return std::vector<uint8_t>(image.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                                    image.rgba.begin() + static_cast<std::ptrdiff_t>(i + 4));
    };
    ASSERT_GT(set.tileCount, 0);
    for (int id = 0; id < set.tileCount; ++id) {
        const eng::Rect r = set.rectForGid(set.firstGid + static_cast<uint32_t>(id));
        const int x0 = static_cast<int>(r.getMinX()), y0 = static_cast<int>(r.getMinY());
        // The rectangle's maximum is one past the last pixel, so 1 is taken off to get the last
        // column and row inside the tile.
        const int x1 = static_cast<int>(r.getMaxX()) - 1, y1 = static_cast<int>(r.getMaxY()) - 1;
        // The ring needs one more pixel on every side. This check keeps the reads below inside the
        // image.
        ASSERT_TRUE(x0 >= 1 && y0 >= 1 && x1 + 1 < image.width && y1 + 1 < image.height) << "tile " << id;
        int wrong = 0;
        for (int y = y0 - 1; y <= y1 + 1; ++y) {
            for (int x = x0 - 1; x <= x1 + 1; ++x) {
                const bool ring = x < x0 || x > x1 || y < y0 || y > y1;
                // Clamping gives the nearest pixel of the tile: left of it the same row's first
                // pixel, and at a ring corner the tile's own corner pixel. Differences are
                // counted, so a bad tile gives one failure and not one per pixel.
                if (ring && pixel(x, y) != pixel(std::clamp(x, x0, x1), std::clamp(y, y0, y1))) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "tile " << id << " has ring pixels that are not its own edge's";
    }
}

TEST(TMXEditorCompatibility, EveryMapInTheRepoRendersWithTheEditorsRasterizer) {
    const char* tool = "/usr/bin/tmxrasterizer";
    // The tool is optional on a developer's machine, so its absence skips the test.
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "tmxrasterizer is not installed";
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's pictures.
    const fs::path out = fs::temp_directory_path() / ("tmx-render-" + std::to_string(::getpid()));
    fs::create_directories(out);
    int rendered = 0;
    for (const char* top : {"assets", "tests/data"}) {
        const fs::path root = fs::path(RUNNER_SOURCE_DIR) / top;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // Files whose names start with "broken" are fixtures meant to fail, so the tool is not
            // asked to open them.
            if (entry.path().extension() != ".tmx" || entry.path().filename().string().rfind("broken", 0) == 0) continue;
            const std::string input = entry.path().string();
            // Numbered rather than named after the map, as maps in different folders may share a
            // name.
            const std::string image = (out / (std::to_string(rendered) + ".png")).string();
            std::vector<char*> argv = {const_cast<char*>(tool), const_cast<char*>(input.c_str()),
                                       const_cast<char*>(image.c_str()), nullptr};
            // Lets the Qt program run without a display. An inherited setting of the same name is
            // left out below, so that the child finds just this one.
            std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
            for (char** e = environ; *e; ++e)
                if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.emplace_back(*e);
            // Collected only once env is complete: growing that vector moves its strings and could
            // leave earlier pointers dangling. Both pointer lists must end with null.
            std::vector<char*> envp;
            for (std::string& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            pid_t pid = 0;
            ASSERT_EQ(posix_spawn(&pid, tool, nullptr, nullptr, argv.data(), envp.data()), 0);
            int status = 0;
            // Waits for each child before starting the next, so the exit status and the picture
            // belong to this map.
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << input;
            EXPECT_TRUE(fs::exists(image) && fs::file_size(image) > 0) << input;
            ++rendered;
        }
    }
    fs::remove_all(out);
    // A root that does not exist is passed over above, so without a minimum the test could succeed
    // having rendered nothing.
    EXPECT_GE(rendered, 4);
}

}  // namespace
