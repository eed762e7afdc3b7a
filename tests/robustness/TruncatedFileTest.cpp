// The game's own asset files cut short at many points, as a failed download or a full disk
// leaves them. Each cut either still loads or is refused with exactly one log line naming the
// file, and nothing more is logged while frames run afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/anim/ArmatureDataManager.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDir;

constexpr int kFramesAfterLoad = 10;

struct Format {
    const char* name;
    const char* asset;  ///< a real file below assets/
    /// Loads `file` as the game does and puts what it made on `scene`; false when refused.
    std::function<bool(const std::string& file, eng::Scene* scene)> load;
};

class TruncatedFiles : public ::testing::TestWithParam<Format> {
protected:
    void SetUp() override {
        fs::copy(RUNNER_SOURCE_DIR "/assets", assets.path, fs::copy_options::recursive);
        savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(assets.path.string());
        eng::Director::reset();
        eng::ArmatureDataManager::getInstance().clear();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
    void TearDown() override {
        eng::Director::reset();
        eng::ArmatureDataManager::getInstance().clear();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::FileUtils::getInstance().setAssetRoot(savedRoot);
    }

    TempDir assets;
    std::string savedRoot;
    eng::HeadlessDriver driver;
};

TEST_P(TruncatedFiles, LoadOrRefuseWithOneLineNamingTheFile) {
    const Format& format = GetParam();
    const std::string whole = testsupport::readFile(RUNNER_SOURCE_DIR "/assets/" + std::string(format.asset));
    ASSERT_GT(whole.size(), 16u);
    // A byte, every eighth of the file (so inside tags, numbers and strings), and all but one.
    std::vector<size_t> cuts = {1, whole.size() - 1};
    for (size_t eighth = 1; eighth < 8; ++eighth) cuts.push_back(whole.size() * eighth / 8);

    const fs::path original(format.asset);
    int refused = 0;
    for (size_t cut : cuts) {
        // A new name per cut: loaders remember files they have already read.
        const std::string file = (original.parent_path() / (original.stem().string() + "_cut" + std::to_string(cut) +
                                                            original.extension().string()))
                                     .string();
        SCOPED_TRACE(file);
        assets.write(file, whole.substr(0, cut));
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        LogCapture log;
        const bool loaded = format.load(file, scene);
        if (!loaded) {
            ++refused;
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(file), std::string::npos) << log.lines[0];
        }
        const size_t linesAfterLoad = log.lines.size();
        driver.runFrames(kFramesAfterLoad);
        EXPECT_EQ(log.lines.size(), linesAfterLoad) << "logged again while frames ran";
        eng::Director::reset();
    }
    EXPECT_GT(refused, 0);  // a cut in the middle of a file is never a whole file
}

const Format kFormats[] = {
    {"Atlas", "gamelayer/daoju.plist",
     [](const std::string& file, eng::Scene*) {
         return eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(file);
     }},
    {"TileMap", "map/start.tmx",
     [](const std::string& file, eng::Scene* scene) {
         eng::TMXTiledMap* map = eng::TMXTiledMap::create(file);
         if (map) scene->addChild(map);
         return map != nullptr;
     }},
    {"BitmapFont", "fonts/number.fnt",
     [](const std::string& file, eng::Scene* scene) {
         eng::Label* label = eng::Label::createWithBMFont(file, "0123456789");
         if (label) scene->addChild(label);
         return label != nullptr;
     }},
    {"Armature", "animation/hero/hero.ExportJson",
     [](const std::string& file, eng::Scene*) { return eng::ArmatureDataManager::getInstance().addArmatureFileInfo(file); }},
};

INSTANTIATE_TEST_SUITE_P(Formats, TruncatedFiles, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
