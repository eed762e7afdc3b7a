// The English overlay against the game's own tree: same places, same sizes, different words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/TextTable.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/support/AtlasFrames.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kTree = RUNNER_SOURCE_DIR "/assets";
const fs::path kEnglish = kTree / "en";

eng::Image decode(const fs::path& file) {
    const std::string bytes = testsupport::readFile(file.string());
    eng::Image image;
    EXPECT_TRUE(eng::Platform::imageDecoder()->decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), image)) << file;
    return image;
}

/// The atlas descriptions the game loads, from the asset manifest.
std::vector<std::string> atlasDescriptions() {
    std::ifstream in(RUNNER_SOURCE_DIR "/tools/assets/manifest.json");
    const json manifest = json::parse(in);
    std::vector<std::string> plists{manifest["load_atlas"]};
    for (const json& row : manifest["atlas_table"]) plists.push_back(row["plist"]);
    return plists;
}

/// The pixels of one frame of a decoded atlas.
std::vector<uint8_t> pixelsOf(const eng::Image& image, const eng::Rect& r) {
    std::vector<uint8_t> out;
    for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y) {
        const auto row = image.rgba.begin() + (size_t(y) * size_t(image.width) + size_t(r.origin.x)) * 4;
        out.insert(out.end(), row, row + ptrdiff_t(r.size.width) * 4);
    }
    return out;
}

class LanguageAssets : public ::testing::Test {
protected:
    void SetUp() override { files.setAssetRoot(kTree.string()); }
    void TearDown() override { files.setOverlays({}); }
    eng::FileUtils& files = eng::FileUtils::getInstance();
};

// An overlay only replaces: each English file stands at a place the tree has, and a picture
// keeps its twin's size, because screens place things by image sizes and the loading screen
// recognises atlases by theirs.
TEST_F(LanguageAssets, EveryEnglishFileReplacesATwinOfTheSameSize) {
    int images = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kEnglish)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), kEnglish);
        SCOPED_TRACE(rel.string());
        ASSERT_TRUE(fs::is_regular_file(kTree / rel));
        if (rel.extension() != ".png" && rel.extension() != ".jpg") continue;
        const eng::Image english = decode(entry.path()), own = decode(kTree / rel);
        EXPECT_EQ(english.width, own.width);
        EXPECT_EQ(english.height, own.height);
        ++images;
    }
    EXPECT_GT(images, 0);
}

// Every frame with words comes out different in English, with the rectangle of its Chinese twin.
TEST_F(LanguageAssets, EveryFrameWithWordsHasItsEnglishDrawingInTheSamePlace) {
    const std::set<std::string> worded = {
        "img_btn_up_1.png", "img_btn_up_2.png", "img_btn_jump_1.png", "img_btn_jump_2.png",      // run controls
        "continuebtn1.png", "continuebtn2.png", "startGamebtn1.png", "startGamebtn2.png",      // pause
        "fuhuo_bgk.png", "fuhuo_btn_3.png", "fuhuo_btn_4.png", "js_03.png",                     // revive, results
        "tishi_tiao.png", "tishi_tiao2.png", "tishi_fei.png", "xinjilu.png",                    // prompts, new best
        "grade_bz.png", "upgrade_btn.png", "upgrade_btn_1.png", "start_btn.png", "start_btn_1.png",  // main menu
        "gilf_btn.png", "gilf_btn_1.png", "pet_btn.png", "pet_btn_1.png", "buy_btn.png", "buy_btn_1.png",
        "wenzi_jinbi.png", "wenzi_1.png", "wenzi_2.png", "wenzi_3.png", "wenzi_4.png", "wenzi_5.png",  // item names
        "wenzi_6.png", "wenzi_7.png", "wenzi_8.png", "wenzi_9.png", "wenzi_10.png",
        "bk_03.png", "bk_02.png", "sw_03-bg.png", "shen-1.png", "shen-2.png", "sw_08.png", "sw_08-1.png",  // pets
        "sw_06.png", "sw_06-1.png", "sw_02.png", "sw_02-1.png",
        "dalibao-1.png", "anniu.png", "anniu-1.png",  // gift bag
        "load1.png", "load2.png", "load3.png", "load4.png", "load5.png", "load6.png", "load7.png", "load8.png",
        "load9.png", "load10.png", "load11.png", "load12.png", "load13.png", "load14.png", "load15.png", "load16.png",
    };
    std::set<std::string> seen;
    for (const std::string& plist : atlasDescriptions()) {
        SCOPED_TRACE(plist);
        const std::string texture = plist.substr(0, plist.size() - 6) + ".png";
        files.setOverlays({});
        const auto ownFrames = testsupport::atlasFrames(plist);
        const eng::Image own = decode(files.fullPathForFilename(texture));
        files.setOverlays({"en"});
        const auto englishFrames = testsupport::atlasFrames(plist);
        const eng::Image english = decode(files.fullPathForFilename(texture));
        ASSERT_EQ(englishFrames.size(), ownFrames.size());
        for (const auto& [name, rect] : ownFrames) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(englishFrames.count(name));
            const eng::Rect& en = englishFrames.at(name);
            EXPECT_EQ(en.size.width, rect.size.width);
            EXPECT_EQ(en.size.height, rect.size.height);
            const bool differs = pixelsOf(english, en) != pixelsOf(own, rect);
            EXPECT_EQ(differs, worded.count(name) == 1) << (differs ? "drawn differently" : "drawn the same");
            seen.insert(name);
        }
    }
    for (const std::string& name : worded) EXPECT_TRUE(seen.count(name)) << name << " is in no atlas";
}

// The pictures with words outside the atlases.
TEST_F(LanguageAssets, ThePicturesWithWordsHaveEnglishCopies) {
    for (const char* picture : {"ui/bg_moneyshop.png"}) {
        EXPECT_TRUE(fs::is_regular_file(kEnglish / picture)) << picture;
    }
}

// The texts the code shows exist in both languages under the same keys; the English ones are
// English and keep the place for the code's number.
TEST_F(LanguageAssets, BothTextTablesHaveTheSameKeysAndEnglishHasNoChineseLeft) {
    const json own = json::parse(testsupport::readFile((kTree / eng::TextTable::kFileName).string()));
    const json english = json::parse(testsupport::readFile((kEnglish / eng::TextTable::kFileName).string()));
    ASSERT_TRUE(own.is_object());
    ASSERT_EQ(english.size(), own.size());
    for (const auto& [key, text] : own.items()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(english.contains(key));
        const std::string en = english[key];
        const bool wide = std::any_of(en.begin(), en.end(), [](char c) { return (unsigned char)c >= 0xE0; });
        EXPECT_FALSE(wide) << en;  // no character of three or more UTF-8 bytes (CJK)
        EXPECT_EQ(en.find("{}") != std::string::npos, text.get<std::string>().find("{}") != std::string::npos);
    }
}

}  // namespace
