// The generated asset tree, resolved through the real loaders the way the screens look names up.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Language.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/AtlasFrames.h"

namespace {

using nlohmann::json;

// Read straight from the source tree, not through FileUtils, so it does not depend on the asset
// root or search paths it helps to set up. A missing or malformed file makes json::parse throw,
// which fails the test in SetUp.
json readManifest() {
    std::ifstream in(RUNNER_SOURCE_DIR "/tools/assets/manifest.json");
    return json::parse(in);
}

/// The asset root with the game's search paths in one language, a fresh frame cache and captured
/// log lines: the whole tree must resolve in every language the game carries.
class AssetTreeTest : public enginetest::StageTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The base stage comes first, then the manifest, because the search paths are taken from it.
    // The language is applied once root and paths are set.
    void SetUp() override {
        StageTest::SetUp();
        manifest = readManifest();
        auto& files = eng::FileUtils::getInstance();
        files.setAssetRoot(RUNNER_SOURCE_DIR "/assets");
        files.setSearchPaths(manifest["search_paths"].get<std::vector<std::string>>());
        Language::apply(GetParam());
        // Both caches are shared by the whole process. Frames or armatures left by another suite
        // could satisfy a lookup here and hide an asset that the tree lacks.
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::ArmatureDataManager::getInstance().clear();
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is destroyed; a
        // later log line would otherwise write into a dead vector.
        eng::setLogSink({});
        // Overlays belong to the language side of the file lookup, and FileUtils is shared, so
        // they are cleared lest the next suite resolve files in this test's language.
        eng::FileUtils::getInstance().setOverlays({});
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::ArmatureDataManager::getInstance().clear();
        StageTest::TearDown();
    }

    /// The atlas row the loading screen picks for a texture size: first row with both sides equal.
    std::string plistForSize(float w, float h) const {
        // Exact float comparison works because the sizes are whole pixel counts. If two rows had
        // the same size, the later one could never be chosen, which is why the first test requires
        // the sizes to be distinct.
        for (const json& row : manifest["atlas_table"]) {
            if (row["w"].get<float>() == w && row["h"].get<float>() == h) return row["plist"];
        }
        return "";
    }

    /// Registers the loading screen's atlas and the ten table atlases as the loading screen does.
    void registerAllAtlases() {
        // The ASSERTs here end only this helper, not the test that called it; the caller carries
        // on and its own frame lookups then report what is absent.
        auto& cache = eng::SpriteFrameCache::getInstance();
        ASSERT_TRUE(cache.addSpriteFramesWithFile(manifest["load_atlas"]));
        for (const json& row : manifest["atlas_table"]) {
            eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(row["image"]);
            ASSERT_NE(texture, nullptr) << row["image"];
            // The description is chosen by the size of the loaded image, not taken from the row,
            // so an image with the wrong size shows up here as a wrong or absent description.
            const eng::Size size = texture->getContentSize();
            ASSERT_TRUE(cache.addSpriteFramesWithFile(plistForSize(size.width, size.height), texture));
        }
    }

    json manifest;
    std::vector<std::string> logLines;
};

TEST_P(AssetTreeTest, EachAtlasImageHasItsTableSizeAndSelectsItsOwnDescription) {
    // A set drops repeats: with ten rows of which two measure 1024 by 1024, it would hold nine
    // entries and the final count would differ.
    std::set<std::pair<int, int>> sizes;
    for (const json& row : manifest["atlas_table"]) {
        eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(row["image"]);
        ASSERT_NE(texture, nullptr) << row["image"];
        const eng::Size size = texture->getContentSize();
        EXPECT_EQ(size.width, row["w"].get<float>()) << row["image"];
        EXPECT_EQ(size.height, row["h"].get<float>()) << row["image"];
        EXPECT_EQ(plistForSize(size.width, size.height), row["plist"].get<std::string>());
        sizes.insert({int(size.width), int(size.height)});
    }
    EXPECT_EQ(sizes.size(), manifest["atlas_table"].size()) << "two atlases share a size";
}

TEST_P(AssetTreeTest, EveryFrameTheScreensNameIsRegisteredOnceAndLiesInsideItsTexture) {
    registerAllAtlases();
    for (const json& name : manifest["frames"]) {
        EXPECT_NE(eng::SpriteFrameCache::getInstance().findSpriteFrame(name), nullptr) << name;
    }
    // frames arrive in any order, so a name in two atlases would depend on timing
    std::map<std::string, std::string> owner;
    // The loading screen's atlas has no row in the table and so no listed size. The zero width
    // marks it, and the loop below fills in the size from its image.
    std::vector<std::pair<std::string, eng::Size>> atlases{{manifest["load_atlas"], {0, 0}}};
    for (const json& row : manifest["atlas_table"]) atlases.push_back({row["plist"], {row["w"], row["h"]}});
    for (auto& [plist, size] : atlases) {
        if (size.width == 0) {
            // Six characters is the length of ".plist", so "a/load.plist" becomes "a/load.png".
            // The image must therefore lie beside its description under the same base name.
            const std::string image = plist.substr(0, plist.size() - 6) + ".png";
            size = eng::TextureCache::getInstance().addImage(image)->getContentSize();
        }
        const auto frames = testsupport::atlasFrames(plist);
        EXPECT_FALSE(frames.empty()) << plist;
        for (const auto& [name, rect] : frames) {
            // emplace refuses a name that is already present and keeps the first owner, so the
            // failure message can name both atlases.
            EXPECT_TRUE(owner.emplace(name, plist).second) << name << " in " << owner[name] << " and " << plist;
            EXPECT_GE(rect.origin.x, 0) << name;
            EXPECT_GE(rect.origin.y, 0) << name;
            // Touching the edge is allowed: a frame at x 960 that is 64 wide ends exactly at 1024
            // in a texture 1024 wide.
            EXPECT_LE(rect.origin.x + rect.size.width, size.width) << name;
            EXPECT_LE(rect.origin.y + rect.size.height, size.height) << name;
        }
    }
}

TEST_P(AssetTreeTest, NamedFilesResolveWithAndWithoutTheirFolder) {
    auto& files = eng::FileUtils::getInstance();
    for (const json& name : manifest["files"]) EXPECT_TRUE(files.isFileExist(name)) << name;
    for (const json& name : manifest["files_by_search_path"]) EXPECT_TRUE(files.isFileExist(name)) << name;
    // the loading screen names some files before the search paths exist
    files.setSearchPaths({});
    // Only this list is tried again, since its names carry their folder. Those in
    // files_by_search_path need the paths just cleared.
    for (const json& name : manifest["files"]) EXPECT_TRUE(files.isFileExist(name)) << name;
}

TEST_P(AssetTreeTest, ColliderIsAFullyTransparentSquareOf85) {
    // Decoded directly from the bytes rather than loaded as a texture, because the check needs the
    // alpha of every pixel.
    const auto bytes = eng::FileUtils::getInstance().getDataFromFile("collider.png");
    ASSERT_TRUE(bytes.has_value());
    eng::Image image;
    ASSERT_TRUE(eng::Platform::imageDecoder()->decode(*bytes, image));
    EXPECT_EQ(image.width, 85);
    EXPECT_EQ(image.height, 85);
    bool clear = true;
    // Pixels are four bytes in the order R, G, B, A, so index 3 is the first alpha and each step
    // of 4 reaches the next. For 85 by 85 that makes 7225 alpha values, the last at index 28899.
    for (size_t i = 3; i < image.rgba.size(); i += 4) clear = clear && image.rgba[i] == 0;
    EXPECT_TRUE(clear);
}

TEST_P(AssetTreeTest, FontsHoldTheirCharactersAndCharacterMapsTheirCellGrid) {
    for (const auto& [fnt, chars] : manifest["bitmap_font_chars"].items()) {
        eng::BMFontConfiguration* font = eng::BMFontConfiguration::getOrLoad(fnt);
        ASSERT_NE(font, nullptr) << fnt;
        for (const std::string& page : font->getPageFiles()) {
            EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist(page)) << page;
        }
        // The string is walked byte by byte, so the manifest must list ASCII characters here; a
        // multi-byte UTF-8 character would be looked up as several unrelated codes.
        for (char c : chars.get<std::string>()) EXPECT_NE(font->findGlyph(uint32_t(c)), nullptr) << fnt << " " << c;
    }
    // The digit strip is a separate manifest entry with the same fields, so it joins a copy of the
    // list and goes through the same check.
    std::vector<json> strips(manifest["char_maps"].begin(), manifest["char_maps"].end());
    strips.push_back(manifest["digit_strip"]);
    for (const json& map : strips) {
        eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(map["file"]);
        ASSERT_NE(texture, nullptr) << map["file"];
        // The glyphs stand in a single row with nothing between them: ten cells 24 wide need a
        // strip of exactly 240, and its height is that of one cell.
        EXPECT_EQ(texture->getContentSize().width, map["cell_w"].get<float>() * map["glyphs"].get<float>()) << map["file"];
        EXPECT_EQ(texture->getContentSize().height, map["cell_h"].get<float>()) << map["file"];
    }
}

TEST_P(AssetTreeTest, ArmaturesHaveEveryMovementAndFrameEventAndTheirPartFrames) {
    for (const std::string file : {"animation/hero/hero.ExportJson", "animation/chongwu/chongwu.ExportJson",
                                   "animation/texiao1/texiao1.ExportJson", "animation/enemy/enemy.ExportJson",
                                   "animation/zhangaiwu/zhangaiwu.ExportJson"}) {
        // SetUp emptied the frame cache and this test does not call registerAllAtlases(), so the
        // part frames looked up further down have to come from loading these armature files.
        ASSERT_TRUE(eng::ArmatureDataManager::getInstance().addArmatureFileInfo(file)) << file;
    }
    for (const json& entry : manifest["armatures"]) {
        const std::string name = entry["armature"];
        auto data = eng::ArmatureDataManager::getInstance().getArmatureData(name);
        ASSERT_NE(data, nullptr) << name;
        for (const json& movement : entry["movements"]) {
            EXPECT_GE(data->movementIndex(movement), 0) << name << " " << movement;
        }
        for (const json& pair : entry["events"]) {
            const int index = data->movementIndex(pair[0]);
            // An ASSERT, because the index is used as a subscript next; a negative one cast to
            // size_t would reach far outside the vector.
            ASSERT_GE(index, 0) << name << " " << pair[0];
            bool found = false;
            // Key frames are kept per bone, and the event may sit on whichever bone carries it, so
            // one match on one bone is enough.
            for (const auto& frames : data->movements[size_t(index)].boneFrames) {
                for (const eng::KeyFrame& key : frames) found = found || key.event == pair[1].get<std::string>();
            }
            EXPECT_TRUE(found) << name << " " << pair[0] << " lacks " << pair[1];
        }
        for (const eng::BoneData& bone : data->bones) {
            // A bone can switch between several displays, and each needs its frame, not just the
            // one shown first.
            for (const eng::DisplayData& display : bone.displays) {
                EXPECT_NE(eng::SpriteFrameCache::getInstance().findSpriteFrame(display.frameName), nullptr)
                    << name << " " << bone.name << " " << display.frameName;
            }
        }
    }
    // movements the game plays "with their own loop setting" as a standing loop
    for (const auto& [armature, movement] : std::vector<std::pair<std::string, std::string>>{
             {"hero", "run"}, {"enemy", "run"}, {"chongwu", "wenzi"}, {"texiao1", "kongxian"}}) {
        auto data = eng::ArmatureDataManager::getInstance().getArmatureData(armature);
        EXPECT_TRUE(data->movements[size_t(data->movementIndex(movement))].loop) << armature << " " << movement;
    }
}

TEST_P(AssetTreeTest, SoundTableNamesEverySoundOfTheGameWithAnExistingFile) {
    tinyxml2::XMLDocument doc;
    const std::string xml = eng::FileUtils::getInstance().getStringFromFile("sround/config/music.xml");
    ASSERT_EQ(doc.Parse(xml.c_str(), xml.size()), tinyxml2::XML_SUCCESS);
    std::map<std::string, std::string> table;
    // Walks the root's children whatever their tag. An entry lacking either attribute is passed
    // over, and of two entries with the same name the first one counts.
    for (auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        const char* path = e->Attribute("path");
        if (name && path) table.emplace(name, path);
    }
    for (const json& sound : manifest["sounds"]) {
        // Must stop the test before table[sound] below, since operator[] would insert an empty
        // path for an unknown name instead of reporting it.
        ASSERT_TRUE(table.count(sound)) << sound;
        EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist(table[sound])) << table[sound];
    }
}

TEST_P(AssetTreeTest, TileSetUsesTheCellGrid) {
    const json& set = manifest["tile_set"];
    tinyxml2::XMLDocument doc;
    const std::string xml = eng::FileUtils::getInstance().getStringFromFile(set["file"]);
    ASSERT_EQ(doc.Parse(xml.c_str(), xml.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = doc.RootElement();
    EXPECT_EQ(root->IntAttribute("tilewidth"), set["tile_w"].get<int>());
    EXPECT_EQ(root->IntAttribute("tileheight"), set["tile_h"].get<int>());
    const tinyxml2::XMLElement* image = root->FirstChildElement("image");
    ASSERT_NE(image, nullptr);
    // The tile set gives its image relative to its own folder, hence the added "map/".
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(std::string("map/") + image->Attribute("source"));
    ASSERT_NE(texture, nullptr);
    // Whole tiles between the margins, a spacing between neighbours.
    const int margin = root->IntAttribute("margin"), spacing = root->IntAttribute("spacing");
    // A side of n tiles measures 2 * margin + n * tile + (n - 1) * spacing, so taking off the
    // margins and adding one spacing leaves n * (tile + spacing). With tile 32, margin 1 and
    // spacing 2, four tiles give 136, and 136 - 2 + 2 is 4 * 34. IntAttribute yields 0 for an
    // absent attribute, which reduces this to plain divisibility by the tile size.
    EXPECT_EQ((int(texture->getContentSize().width) - 2 * margin + spacing) % (set["tile_w"].get<int>() + spacing), 0);
    EXPECT_EQ((int(texture->getContentSize().height) - 2 * margin + spacing) % (set["tile_h"].get<int>() + spacing), 0);
}

// Each test above runs once per value, which SetUp hands to Language::apply. A language added to
// the game is covered only when its code is added here.
INSTANTIATE_TEST_SUITE_P(Languages, AssetTreeTest, ::testing::Values("zh", "en"));

}  // namespace
