// Inputs the fuzz targets once crashed on, kept under tests/data/robustness/crashes/<format>/.
// Each is loaded the way the game loads that format; under the sanitizer build a regression
// shows up as a report, elsewhere as a crash. A loader may accept or refuse the input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Ref.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "profile/ProfileStore.h"
#include "profile/RoleInfo.h"
#include "profile/ShopInfo.h"
#include "profile/User.h"
#include "tests/engine/StorageTestSupport.h"
#include "world/MyTiledMap.h"
#include "world/ParserMapXML.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDir;

// Holds one directory per format, and the directory's name is the key looked up in loaders().
const fs::path kCrashes = fs::path(RUNNER_TEST_DATA) / "robustness" / "crashes";
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFrames = 60;

/// Loads one input (a copy placed at `name` below the game's assets) as its format is loaded.
using Load = std::function<void(const std::string& name, const std::string& content)>;

// How one format is exercised. The folder ends in a slash because the input's file name is
// appended to it directly.
struct Loader {
    std::string folder;  ///< where the input is placed, beside the game's own files of its kind
    Load load;
};

// Built on the first call and shared afterwards. A new directory of kept inputs needs a row here
// under the same name, or the test stops with "no loader". Each row uses whichever argument suits
// it: the font parser takes the text itself, the others open the copied file by name.
const std::map<std::string, Loader>& loaders() {
    static const std::map<std::string, Loader> table = {
        {"font", {"fonts/", [](const std::string&, const std::string& content) {
             eng::BMFontConfiguration::createFromText(content, "fonts/", nullptr);
         }}},
        {"tilemap", {"map/", [](const std::string& name, const std::string&) {
             // The engine's map and the game's own map class both read the same file, so an input
             // has to get past both.
             eng::TMXTiledMap::create(name);
             MyTiledMap::create(name);
         }}},
        {"tileset", {"map/", [](const std::string& name, const std::string&) {
             // Read through a map that names the tile set, as the fuzz target did.
             const std::string map = name + ".tmx";
             // For an input x.tsx, name is map/x.tsx and this writes map/x.tsx.tmx. The source is
             // the bare file name because both files lie in the same folder. The asset root is the
             // scratch copy at this point, so the real assets stay untouched. The stream is a
             // temporary, closed at the end of the statement, before the map is opened.
             std::ofstream(eng::FileUtils::getInstance().getAssetRoot() + "/" + map)
                 << "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
                 << "<tileset firstgid=\"1\" source=\"" << fs::path(name).filename().string() << "\"/>"
                 << "<layer name=\"a\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer></map>";
             eng::TMXTiledMap::create(map);
         }}},
        {"atlas", {"gamelayer/", [](const std::string& name, const std::string&) {
             // The frame cache is shared by the whole process, so it is emptied again to keep one
             // input's frames from affecting the next.
             eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(name);
             eng::SpriteFrameCache::getInstance().removeSpriteFrames();
         }}},
        {"particles", {"lizi/", [](const std::string& name, const std::string&) {
             // A refused input gives null and is skipped. An accepted one is stepped through 60
             // frames of 1/60 s, one second in all, since bad numbers may do harm only once
             // particles are updated.
             if (eng::ParticleSystem* system = eng::ParticleSystem::create(name))
                 for (int i = 0; i < kFrames; ++i) system->update(kFrameSeconds);
         }}},
        {"armature", {"animation/hero/", [](const std::string& name, const std::string&) {
             eng::ArmatureDataManager::getInstance().addArmatureFileInfo(name);
             eng::ArmatureDataManager::getInstance().clear();
         }}},
        {"image", {"gamelayer/", [](const std::string& name, const std::string&) {
             eng::TextureCache::getInstance().addImage(name);
             eng::TextureCache::getInstance().removeUnusedTextures();
         }}},
        {"level", {"map/config/", [](const std::string& name, const std::string&) { ParserMapXML::parserCJXML(name); }}},
        {"settings", {"data/", [](const std::string& name, const std::string&) {
             // A local store, not the process-wide one, so the damaged settings stay out of it.
             // The profile load then runs on the parsed values with fresh objects to fill.
             eng::SettingsStore store;
             store.open(eng::FileUtils::getInstance().fullPathForFilename(name));
             User user;
             RoleInfo role;
             std::vector<ShopInfo> shopList = ShopInfo::createShopList();
             ProfileStore::load(store, user, role, shopList);
         }}},
    };
    return table;
}

// Walks the format directories and, in each, every kept input: read it, place the copy where its
// loader expects it, load it. No result is checked, since accepting and refusing are both fine;
// the trace names the input being loaded.
TEST(FuzzFindings, EveryKeptInputLoadsWithoutFault) {
    // Inputs are copied into a scratch copy of the assets so the files they name resolve.
    TempDir assets;
    fs::copy(RUNNER_SOURCE_DIR "/assets", assets.path, fs::copy_options::recursive);
    const std::string savedRoot = eng::FileUtils::getInstance().getAssetRoot();
    eng::FileUtils::getInstance().setAssetRoot(assets.path.string());
    LogCapture quiet;
    int inputs = 0;
    for (const auto& format : fs::directory_iterator(kCrashes)) {
        const std::string kind = format.path().filename().string();
        auto loader = loaders().find(kind);
        ASSERT_NE(loader, loaders().end()) << "no loader for kept inputs of kind " << kind;
        for (const auto& input : fs::directory_iterator(format.path())) {
            SCOPED_TRACE(input.path().string());
            const std::string name = loader->second.folder + input.path().filename().string();
            const std::string content = testsupport::readFile(input.path().string());
            assets.write(name, content);
            loader->second.load(name, content);
            // Releases what the loader created while this input's trace is still active, so a
            // fault during destruction is reported against the right file.
            eng::AutoreleasePool::current().drain();
            ++inputs;
        }
    }
    eng::FileUtils::getInstance().setAssetRoot(savedRoot);
    // An empty directory would otherwise pass without having loaded anything.
    EXPECT_GT(inputs, 0);
}

// Numbers no font has: refused (or, for kerning, ignored) rather than converted out of range.
TEST(FuzzFindings, FontNumbersOutOfRangeAreRefused) {
    const std::string head = "common lineHeight=16 base=12\npage id=0 file=\"font.png\"\n";
    // Has no line end, so that a case can append a page attribute to the same char line.
    const std::string glyph = "char id=49 x=0 y=0 width=8 height=12 xadvance=9";
    // Each row spoils one line of an otherwise small, valid font. 1e30 is far beyond any 32-bit
    // integer, and converting such a value, an infinity or a NaN to an integer is undefined in
    // C++. A page of -1 would convert, but names no page. Only the bad kerning pair leaves a
    // usable font, so only that row loads.
    const struct {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"infinite page", head + glyph + " page=inf\n", false},
        {"huge page", head + glyph + " page=1e30\n", false},
        {"negative page", head + glyph + " page=-1\n", false},
        {"huge char id", head + "char id=1e30 x=0 y=0 width=8 height=12\n", false},
        {"char id not a number", head + "char id=nan x=0 y=0 width=8 height=12\n", false},
        {"page id not a number", "common lineHeight=16\npage id=nan file=\"a.png\"\n" + glyph + "\n", false},
        {"infinite line height", "common lineHeight=inf\npage id=0 file=\"a.png\"\n" + glyph + "\n", false},
        {"kerning beyond Unicode", head + glyph + "\nkerning first=-1 second=1e30 amount=2\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        eng::BMFontConfiguration* font = eng::BMFontConfiguration::createFromText(c.text, "", &error);
        EXPECT_EQ(font != nullptr, c.loads) << error;
        if (font) {
            // Wrapped to 32 bits, a first of -1 would become 0xFFFFFFFF. A zero here shows that
            // the pair was not stored under that key.
            EXPECT_EQ(font->getKerning(0xFFFFFFFFu, 0), 0.0f);
        }
        eng::AutoreleasePool::current().drain();
    }
}

}  // namespace
