// The finer atlases (assets/2x) against the design-size ones: the same frames at twice the pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/ImageHeader.h"
#include "engine/storage/FileUtils.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/support/AtlasFrames.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kTree = RUNNER_SOURCE_DIR "/assets";

/// Every atlas description the game loads: the screens' and the armatures'.
std::vector<std::string> atlasDescriptions() {
    std::ifstream in(RUNNER_SOURCE_DIR "/tools/assets/manifest.json");
    const json manifest = json::parse(in);
    std::set<std::string> plists{manifest["load_atlas"]};
    for (const json& row : manifest["atlas_table"]) plists.insert(row["plist"]);
    for (const json& row : manifest["armatures"]) {
        const fs::path data = row["file"].get<std::string>();
        plists.insert((data.parent_path() / (data.stem().string() + "0.plist")).string());
    }
    return {plists.begin(), plists.end()};
}

eng::ImageHeader sizeOf(const std::string& path) {
    const std::string bytes = testsupport::readFile(path);
    return eng::readImageHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).value_or(eng::ImageHeader{});
}

class ScaledArtTree : public ::testing::Test {
protected:
    void SetUp() override { files.setAssetRoot(kTree.string()); }
    void TearDown() override {
        files.setOverlays({});
        files.setScaledArt("", 1);
    }
    eng::FileUtils& files = eng::FileUtils::getInstance();
};

// In each language a description and its picture both come from the finer art (a finer list
// of frames over a design-size picture would cut every frame wrong), with every frame at twice
// its place and size, so frames in design units stay where they were.
TEST_F(ScaledArtTree, EveryAtlasHasAFinerTwinWithItsFramesAtTwiceThePixels) {
    std::set<fs::path> shipped;
    for (const std::string& plist : atlasDescriptions()) {
        const std::string texture = plist.substr(0, plist.size() - 6) + ".png";
        for (const std::vector<std::string>& overlays : {std::vector<std::string>{}, std::vector<std::string>{"en"}}) {
            SCOPED_TRACE(plist + (overlays.empty() ? "" : " in English"));
            files.setOverlays(overlays);
            files.setScaledArt("", 1);
            const auto frames = testsupport::atlasFrames(plist);
            const eng::ImageHeader size = sizeOf(files.fullPathForFilename(texture));
            files.setScaledArt("2x", 2);
            const std::string finePlist = files.fullPathForFilename(plist), fineTexture = files.fullPathForFilename(texture);
            ASSERT_EQ(files.contentScaleOf(finePlist), 2) << finePlist;
            ASSERT_EQ(files.contentScaleOf(fineTexture), 2) << fineTexture;
            shipped.insert(fs::relative(finePlist, kTree));
            shipped.insert(fs::relative(fineTexture, kTree));
            const eng::ImageHeader fineSize = sizeOf(fineTexture);
            EXPECT_EQ(fineSize.width, 2 * size.width);
            EXPECT_EQ(fineSize.height, 2 * size.height);
            const auto fine = testsupport::atlasFrames(plist);
            ASSERT_EQ(fine.size(), frames.size());
            for (const auto& [name, rect] : frames) {
                SCOPED_TRACE(name);
                ASSERT_TRUE(fine.count(name));
                const eng::Rect& r = fine.at(name);
                EXPECT_EQ(r, eng::Rect(2 * rect.origin.x, 2 * rect.origin.y, 2 * rect.size.width, 2 * rect.size.height));
            }
        }
    }
    // Nothing else is in the folder: it is downloaded and held only for these.
    for (const auto& entry : fs::recursive_directory_iterator(kTree / "2x")) {
        if (entry.is_regular_file()) {
            EXPECT_TRUE(shipped.count(fs::relative(entry.path(), kTree))) << entry.path();
        }
    }
}

}  // namespace
