// Each level's own sky and ground tiles, found under the names every level shares.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "tests/run/RunFixture.h"
#include "world/LevelFiles.h"
#include "world/LevelLook.h"

namespace {

class LevelLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.setAssetRoot(RUNNER_SOURCE_DIR "/assets");
        files.setSearchPaths({"bg", "map"});
        files.setOverlays({"en"});
    }
    // FileUtils is one instance for the whole process, so overlays left behind here would change
    // how later tests resolve names.
    void TearDown() override { files.setOverlays({}); }

    eng::FileUtils& files = eng::FileUtils::getInstance();
};

TEST_F(LevelLookTest, EveryLevelFindsItsOwnSkyAndTilesAndLeavingKeepsTheLanguage) {
    for (const char* name : {"BG.jpg", "map/tiles.png"}) {
        std::set<std::string> found;
        std::set<std::vector<uint8_t>> pictures;
        // Only the last value is kept: each enter replaces the look before it, as the exact
        // two-entry overlay list below shows, so one leave at the end is enough.
        int entered = 0;
        for (int level = 0; level < LevelFiles::kCount; ++level) {
            entered = LevelLook::enter(level);
            EXPECT_EQ(files.getOverlays(), (std::vector<std::string>{"en", LevelLook::folder(level)}));
            const std::string path = files.fullPathForFilename(name);
            ASSERT_FALSE(path.empty()) << name << " of level " << level;
            found.insert(path);
            pictures.insert(*files.getDataFromFile(name));
        }
        // Sets drop duplicates, so a full count means all are different. Paths alone would not
        // catch a picture copied into a second level's folder; comparing the bytes does.
        EXPECT_EQ(found.size(), size_t(LevelFiles::kCount)) << name;
        EXPECT_EQ(pictures.size(), size_t(LevelFiles::kCount)) << name << ": two levels share a picture";
        LevelLook::leave(entered);
        EXPECT_EQ(files.getOverlays(), std::vector<std::string>{"en"});
    }
}

// A run built before the last one went keeps the new run's look when it goes.
TEST_F(LevelLookTest, LeavingAnEarlierLookKeepsTheLaterOne) {
    const int first = LevelLook::enter(2);
    const int second = LevelLook::enter(3);
    // The value from the earlier enter is out of date by now, so this leaves the overlays as they
    // are; the second leave takes the level folder away.
    LevelLook::leave(first);
    EXPECT_EQ(files.getOverlays(), (std::vector<std::string>{"en", LevelLook::folder(3)}));
    LevelLook::leave(second);
    EXPECT_EQ(files.getOverlays(), std::vector<std::string>{"en"});
}

// The run puts its level's folder in front while it plays and takes it away when it goes.
TEST_F(RunFixture, ARunPlaysInItsLevelsLook) {
    startRun("flat");
    const std::string file = run->getLevelFile();
    int level = -1;
    // Turns the run's file back into a level index; -1 stays if no path matches, and the assertion
    // then stops before folder is asked for it.
    for (int i = 0; i < LevelFiles::kCount; ++i)
        if (LevelFiles::path(i) == file) level = i;
    ASSERT_GE(level, 0) << file;
    const auto& overlays = eng::FileUtils::getInstance().getOverlays();
    EXPECT_NE(std::find(overlays.begin(), overlays.end(), LevelLook::folder(level)), overlays.end());

    eng::Director::getInstance().replaceScene(eng::Scene::create());
    // The replaced run gets one frame to go before the overlays are read again.
    driver.runFrames(1);
    for (const std::string& o : eng::FileUtils::getInstance().getOverlays()) EXPECT_FALSE(o.starts_with("looks/")) << o;
}

}  // namespace
