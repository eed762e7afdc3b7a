// Every test starts as a new process of its own would: an empty data folder of its own (so no
// test touches the player's profile or sees another test's saves), and every process-wide
// object (game state, sound table, caches, clock, random source, log) as the game first finds
// it. CTest runs each test in a process of its own; this makes a run of the whole binary, in
// any order, see the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/PetInfo.h"
#include "profile/RoleInfo.h"
#include "run/CollisionBoxes.h"
#include "start/RunResources.h"

namespace {

// The drand48 family's state before any srand48 call.
constexpr long kUnseededRandom = 0x1234ABCD;

class FreshProcessPerTest final : public testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const testing::UnitTest&) override {
        eng::installDefaultPlatformServices();
        std::string pattern = (std::filesystem::temp_directory_path() / "runner-test-XXXXXX").string();
        if (const char* made = mkdtemp(pattern.data())) root_ = made;
    }

    void OnTestStart(const testing::TestInfo&) override {
        eng::Director::reset();
        GameGlobal::destroyInstance();
        Music::destroyInstance();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::ArmatureDataManager::getInstance().clear();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::TextureCache::getInstance().setDecodeInline(false);
        eng::AudioEngine::setInstance(nullptr);
        eng::HeadlessAudio::getDefault().reset();
        eng::Clock::useWallClock();
        srand48(kUnseededRandom);
        eng::setLogSink({});
        eng::setLogTerminal(nullptr);
        eng::setLogThreshold(eng::LogLevel::Warning);
        RoleInfo::setCurrentRole(0);
        PetInfo::setSelectPet(1);
        CollisionBoxes::setEnabled(false);
        RunResources::reset();
        eng::Label::setRasterScale(1);

        auto& files = eng::FileUtils::getInstance();
        files.setAssetRoot("assets");
        files.setSearchPaths({});
        files.setOverlays({});
        files.setScaledArt("", 1);
        files.setWritablePath("");
        if (!root_.empty()) {
            const std::filesystem::path folder = std::filesystem::path(root_) / std::to_string(++tests_);
            std::filesystem::create_directories(folder);
            setenv("RUNNER_DATA_DIR", folder.c_str(), 1);
        }
        eng::SettingsStore::getInstance().open(files.getWritablePath() + "/" + eng::SettingsStore::kFileName);
    }

    void OnTestEnd(const testing::TestInfo&) override {
        eng::Director::reset();
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(std::filesystem::path(root_) / std::to_string(tests_), ignored);
    }

    void OnTestProgramEnd(const testing::UnitTest&) override {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

private:
    std::string root_;
    int tests_ = 0;
};

[[maybe_unused]] const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessPerTest);
    return true;
}();

}  // namespace
