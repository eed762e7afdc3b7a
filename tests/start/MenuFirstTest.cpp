// The menu-first start: the loading screen and the main menu with every screen it opens come up
// whole on the files start/MenuFiles.txt names (the browser's first download) alone, in each
// language; a run asked for before the rest has arrived waits behind its bar, and plays once the
// rest is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Language.h"
#include "ui/menu/BigGilfLayer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/CaptionButton.h"
#include "engine/ui/ControlSlider.h"
#include "platform/headless/HeadlessDriver.h"
#include "start/AppDelegate.h"
#include "start/ResourceLists.h"
#include "start/RunResources.h"
#include "start/RunWaitLayer.h"
#include "tests/engine/StorageTestSupport.h"
#include "ui/menu/MainScene.h"
#include "ui/menu/OptionsLayer.h"
#include "ui/menu/PetSelectLayer.h"
#include "ui/menu/ShopMoneyLayer.h"
#include "ui/run/InfiniteLayer.h"

namespace {
namespace fs = std::filesystem;
// Source of every copy: the tests read the full tree here but run the game on a temporary root
// that holds part of it.
const fs::path kAssets = RUNNER_SOURCE_DIR "/assets";

/// The asset files the list names, below assets/: each line a file or a whole folder, with the
/// copies of every language overlay.
std::vector<fs::path> menuFiles() {
    // Paths are collected in two steps: every listed line becomes a candidate together with its
    // overlay copy, then candidates are resolved against the real tree. A line "a/b" gives "a/b"
    // and "en/a/b".
    std::vector<fs::path> files;
    std::ifstream list(RUNNER_SOURCE_DIR "/start/MenuFiles.txt");
    std::vector<fs::path> places;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        places.push_back(line);
        for (const char* overlay : {"en"}) places.push_back(fs::path(overlay) / line);
    }
    for (const fs::path& place : places) {
        if (fs::is_directory(kAssets / place)) {
            for (const auto& entry : fs::recursive_directory_iterator(kAssets / place))
                if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), kAssets));
        } else if (fs::exists(kAssets / place)) {
            // A candidate that is neither a folder nor an existing file is dropped silently,
            // because a listed file need not have an overlay copy.
            files.push_back(place);
        }
    }
    return files;
}

// skip_existing matters for the second round of copying, which walks the whole tree over a root
// that already holds the menu's files; without it copy_file would fail on the first of them.
void copyInto(const fs::path& root, const fs::path& file) {
    fs::create_directories((root / file).parent_path());
    fs::copy_file(kAssets / file, root / file, fs::copy_options::skip_existing);
}

class MenuFirst : public ::testing::TestWithParam<const char*> {
protected:
    // The files are in place before the root is set and the language applied, so nothing is looked
    // up in an empty root.
    void SetUp() override {
        eng::Director::reset();
        for (const fs::path& file : menuFiles()) copyInto(root.path, file);
        eng::FileUtils::getInstance().setAssetRoot(root.path.string());
        Language::apply(GetParam());
        eng::Clock::useVirtual(7);
        // The sink holds this fixture's pointer, so TearDown has to clear it before the fixture
        // goes. A line with two of the signs is stored twice, which does no harm as the test only
        // asks whether the list is empty.
        eng::setLogSink([this](const std::string& line) {
            for (const char* sign : {"not found", "not loaded", "no font", "no text", "missing", "no texture", "cannot"}) {
                if (line.find(sign) != std::string::npos) problems.push_back(line);
            }
        });
    }
    void TearDown() override {
        eng::setLogSink({});
        eng::Director::reset();
    }

    eng::Node* screen() const {
        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    // Depth first, and the root's own tag is not compared. A null root gives null, so the result
    // of screen() can be passed in before a scene exists.
    static eng::Node* find(eng::Node* root, int tag) {
        if (!root) return nullptr;
        for (eng::Node* child : root->getChildren()) {
            if (child->getTag() == tag) return child;
            if (eng::Node* found = find(child, tag)) return found;
        }
        return nullptr;
    }
    // A failed assertion here leaves only this helper; the test itself goes on.
    void tap(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        driver.tap(node->convertToWorldSpace(node->getAnchorPointInPoints()));
        driver.runSeconds(0.5f);
    }
    // Counts 60 frames to a second, so 5 seconds is at most 300 frames, and the condition is asked
    // once more after the last one.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < seconds * 60 && !done(); ++i) driver.runFrames(1);
        return done();
    }

    testsupport::TempDir root;
    std::vector<std::string> problems;
    eng::HeadlessDriver driver;
};

TEST_P(MenuFirst, TheMenuComesUpWholeOnItsFilesAloneAndARunWaitsForTheRest) {
    RunResources::expectFiles();
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(stepUntil([&] { return find(screen(), MainScene::kButtonMenuTag) != nullptr; }, 5));
    auto* menu = static_cast<MainScene*>(screen());
    driver.runSeconds(0.8f);
    ASSERT_TRUE(menu->getGiftBag()->isVisible());
    // The gift bag is closed first because it is modal: the menu's buttons take no taps under it.
    tap(menu->getGiftBag()->getChildByTag(BigGilfLayer::kPanelTag)->getChildByTag(BigGilfLayer::kMenuTag)
            ->getChildByTag(BigGilfLayer::kCloseTag));
    tap(find(menu, MainScene::kPetTag));
    tap(find(menu->getPetScreen(), PetSelectLayer::kCloseTag));
    tap(find(menu, MainScene::kCoinPlusTag));
    tap(find(menu->getCoinShop(), ShopMoneyLayer::kCloseTag));
    tap(find(menu, MainScene::kOptionsTag));
    OptionsLayer* options = nullptr;
    for (eng::Node* child : menu->getChildren())
        if (auto* found = dynamic_cast<OptionsLayer*>(child)) options = found;
    ASSERT_NE(options, nullptr);
    tap(options->button(OptionsLayer::kBackTag));
    // The streamed front() is evaluated only when the expectation fails, so an empty list is never
    // read.
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Start before the rest is there: the run waits behind the bar, which follows what came.
    tap(find(menu, MainScene::kStartTag));
    auto* waiting = dynamic_cast<RunWaitLayer*>(screen());
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(waiting->getProgressBar(), nullptr);
    EXPECT_EQ(waiting->getProgressBar()->getValue(), 0);
    // The bar does not show the received share directly: half received reads as 40.
    RunResources::filesReceived(0.5f);
    driver.runSeconds(2);
    EXPECT_EQ(screen(), waiting);
    EXPECT_EQ(waiting->getProgressBar()->getValue(), 40);
    EXPECT_EQ(InfiniteLayer::MyThis, nullptr);

    // The remaining files must be on disk before filesArrived() lets the run start loading them.
    for (const auto& entry : fs::recursive_directory_iterator(kAssets))
        if (entry.is_regular_file()) copyInto(root.path, fs::relative(entry.path(), kAssets));
    RunResources::filesArrived();
    // From here the old layer's pointer is only compared, not followed, since the layer may be
    // gone with its scene.
    ASSERT_TRUE(stepUntil([&] { return InfiniteLayer::MyThis != nullptr && screen() != waiting; }, 2));
    EXPECT_TRUE(RunResources::ready());
    driver.runSeconds(1.5f);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The loading screen's whole list, asked for at once where every file is there, is the menu's
// part and the run's together, each atlas once.
TEST(ResourceListsTest, EveryAtlasIsTheMenusAndTheRunsEachOnce) {
    std::vector<std::string> parts = ResourceLists::menuAtlases();
    // The two calls supply one range, so runAtlases() has to return the same list both times.
    parts.insert(parts.end(), ResourceLists::runAtlases().begin(), ResourceLists::runAtlases().end());
    std::vector<std::string> all = ResourceLists::allAtlases();
    // Sorting makes the comparison ignore order and puts duplicates side by side, where
    // adjacent_find can see them.
    std::sort(parts.begin(), parts.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all, parts);
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuFirst, ::testing::Values("zh", "en"));

}  // namespace
