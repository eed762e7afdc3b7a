// The whole game from launch, driven only by touches at design positions: loading screen,
// main menu, a run until the hero dies, the results, and back to the main menu; in each language
// the game carries. With RUNNER_SCREENSHOT_DIR set, the walk through every screen also writes
// each screen there as PNG to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Language.h"
#include "start/AppDelegate.h"
#include "start/LoadResourceLayer.h"
#include "start/ResourceLists.h"
#include "start/RunResources.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/TextTable.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "profile/User.h"
#include "ui/menu/BigGilfLayer.h"
#include "actors/BaseHero.h"
#include "run/GameScene.h"
#include "ui/menu/MainScene.h"
#include "ui/menu/PetSelectLayer.h"
#include "ui/menu/ShopMoneyLayer.h"
#include "ui/run/GameOver.h"
#include "ui/run/InfiniteLayer.h"
#include "ui/run/JieSuan.h"
#include "ui/run/PauseLayer.h"

namespace {

class GameFlow : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
        Language::apply(GetParam());
        eng::Clock::useVirtual(kSeed);  // the same level and the same run every time
    }
    void TearDown() override { eng::Director::reset(); }

    static constexpr std::time_t kSeed = 7;

    eng::Node* screen() const {
        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    /// The first node tagged `tag` below `root` whose own check passes, depth first.
    static eng::Node* find(eng::Node* root, int tag, const std::function<bool(eng::Node*)>& accept = nullptr) {
        if (!root) return nullptr;
        for (eng::Node* child : root->getChildren()) {
            if (child->getTag() == tag && (!accept || accept(child))) return child;
            if (eng::Node* found = find(child, tag, accept)) return found;
        }
        return nullptr;
    }
    void tap(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        driver.tap(node->convertToWorldSpace(node->getAnchorPointInPoints()));
        driver.runFrames(1);
    }
    /// Steps until `done` or `seconds` of game time have passed; returns `done()`.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < seconds * 60 && !done(); ++i) driver.runFrames(1);
        return done();
    }
    /// Closes a gift bag that is on screen (the menu's first one, or the results' chance one).
    void closeGiftBag(BigGilfLayer* bag) {
        if (!bag || !bag->isVisible()) return;
        driver.runSeconds(0.4f);  // grown to full size
        tap(bag->getChildByTag(BigGilfLayer::kPanelTag)->getChildByTag(BigGilfLayer::kMenuTag)
                ->getChildByTag(BigGilfLayer::kCloseTag));
    }

    /// The background track playing now by its sound name, or "" when none plays.
    static std::string trackPlaying() {
        if (!eng::AudioEngine::getInstance().isBackgroundMusicPlaying()) return "";
        for (const auto& [name, path] : GameGlobal::getInstance()->music->getSoundTable())
            if (path == eng::HeadlessAudio::getDefault().getBackgroundMusic()) return name;
        return "?";
    }

    eng::HeadlessDriver driver;
};

TEST_P(GameFlow, LaunchMenuRunResultsAndBackToTheMenu) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const auto onMenu = [&] { return find(screen(), MainScene::kButtonMenuTag) != nullptr; };
    ASSERT_TRUE(stepUntil(onMenu, 5));
    auto* menu = static_cast<MainScene*>(screen());
    EXPECT_EQ(trackPlaying(), Music::kMenuTrack);
    driver.runSeconds(0.35f);
    ASSERT_TRUE(menu->getGiftBag()->isVisible());  // the first menu of the process offers it
    closeGiftBag(menu->getGiftBag());

    tap(find(menu, MainScene::kStartTag));
    ASSERT_TRUE(stepUntil([&] { return InfiniteLayer::MyThis != nullptr && screen() != menu; }, 2));
    EXPECT_EQ(trackPlaying(), Music::kRunTrack);

    // Nobody plays: sooner or later the hero falls, is caught or hits an enemy.
    ASSERT_TRUE(stepUntil([&] { return GameOver::MyThis && GameOver::MyThis->isVisible(); }, 120));
    const int shownScore = InfiniteLayer::MyThis->getSroce();
    // A tomato in the same pass as the fatal hit leaves the run's gift bag over the overlay.
    for (eng::Node* child : screen()->getChildren()) {
        if (child->getLocalZOrder() == 1000) closeGiftBag(static_cast<BigGilfLayer*>(child));
    }
    tap(find(GameOver::MyThis, GameOver::kCloseTag, [](eng::Node* n) { return n->getParent()->getTag() == GameOver::kMenuTag; }));
    ASSERT_TRUE(stepUntil([&] { return find(screen(), JieSuan::kCloseTag) != nullptr; }, 2));
    auto* results = static_cast<JieSuan*>(screen());
    EXPECT_EQ(trackPlaying(), "");  // the results screen's jingle first, alone
    driver.runSeconds(3);  // counters done; the gift bag may have popped up by chance
    EXPECT_EQ(trackPlaying(), Music::kMenuTrack);  // then the menu's music, not silence
    closeGiftBag(results->getGiftBag());

    GameGlobal* global = GameGlobal::getInstance();
    EXPECT_EQ(global->user->getCurrentSroce(), shownScore);
    EXPECT_GE(global->user->getLsSroce(), shownScore);

    tap(find(results, JieSuan::kCloseTag));
    ASSERT_TRUE(stepUntil(onMenu, 2));
    EXPECT_FALSE(static_cast<MainScene*>(screen())->getGiftBag()->isVisible());  // not after a run
    EXPECT_EQ(trackPlaying(), Music::kMenuTrack);  // the menu's music is back after the run

    // What is on disk is what the profile holds.
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    EXPECT_EQ(store.getIntegerForKey("LsScore"), global->user->getLsSroce());
    EXPECT_EQ(store.getIntegerForKey("goldenNumber"), global->user->goldenNumber);
    EXPECT_TRUE(store.getBoolForKey("load"));
}

// Every screen comes up whole: no image, frame, font or text it names is missing.
TEST_P(GameFlow, EveryScreenFindsAllItsPicturesAndWords) {
    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    std::vector<std::string> problems;
    std::string question;  // what the headless host was asked
    eng::setLogSink([&](const std::string& line) {
        if (line.find("HostDialog") != std::string::npos) question = line;
        for (const char* sign : {"not found", "not loaded", "no font", "no text", "missing", "no texture"}) {
            if (line.find(sign) != std::string::npos) problems.push_back(line);
        }
    });
    const auto shoot = [&](const std::string& name) {
        canvas.renderRunningScene();
        if (const char* dir = std::getenv("RUNNER_SCREENSHOT_DIR")) {
            EXPECT_TRUE(canvas.savePng(std::string(dir) + "/" + GetParam() + "_" + name + ".png"));
        }
    };
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    driver.runFrames(2);
    shoot("loading");
    const auto onMenu = [&] { return find(screen(), MainScene::kButtonMenuTag) != nullptr; };
    ASSERT_TRUE(stepUntil(onMenu, 5));
    auto* menu = static_cast<MainScene*>(screen());
    driver.runSeconds(0.8f);  // the gift bag has popped up and grown
    shoot("gift_bag");
    closeGiftBag(menu->getGiftBag());
    driver.runSeconds(0.5f);
    shoot("menu");
    // The back key asks the exit question (headless: logged and answered cancel).
    driver.keyPress(eng::KeyCode::Back);
    driver.keyRelease(eng::KeyCode::Back);
    driver.runFrames(1);
    EXPECT_NE(question.find(eng::text("exit.message")), std::string::npos) << question;

    tap(find(menu, MainScene::kPetTag));
    driver.runSeconds(0.5f);
    shoot("pets");
    tap(find(menu->getPetScreen(), PetSelectLayer::kCloseTag));
    tap(find(menu, MainScene::kCoinPlusTag));
    driver.runSeconds(0.5f);
    shoot("coin_shop");
    tap(find(menu->getCoinShop(), ShopMoneyLayer::kCloseTag));

    tap(find(menu, MainScene::kStartTag));
    ASSERT_TRUE(stepUntil([&] { return InfiniteLayer::MyThis != nullptr && screen() != menu; }, 2));
    auto* run = static_cast<GameScene*>(screen());
    driver.runSeconds(1.5f);
    shoot("run");
    tap(find(InfiniteLayer::MyThis, InfiniteLayer::kPauseButtonTag));
    shoot("pause");
    PauseLayer* pause = InfiniteLayer::MyThis->getPauseLayer();
    tap(find(pause, PauseLayer::kContinueTag));
    driver.runSeconds(3.2f);  // the countdown

    run->getHero()->setPositionY(-1);  // off the bottom of the screen: the run ends
    ASSERT_TRUE(stepUntil([&] { return GameOver::MyThis && GameOver::MyThis->isVisible(); }, 2));
    driver.runSeconds(0.5f);
    shoot("revive");
    tap(find(GameOver::MyThis, GameOver::kCloseTag, [](eng::Node* n) { return n->getParent()->getTag() == GameOver::kMenuTag; }));
    ASSERT_TRUE(stepUntil([&] { return find(screen(), JieSuan::kCloseTag) != nullptr; }, 2));
    driver.runSeconds(3);
    closeGiftBag(static_cast<JieSuan*>(screen())->getGiftBag());
    shoot("results");
    eng::setLogSink({});
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// What the window decodes while it opens is what the launch and the first menu then use: every
// image decoded ahead is taken, and none had to be decoded besides.
TEST_P(GameFlow, TheImagesDecodedAheadAreExactlyThoseOfTheLoadingScreenAndTheFirstMenu) {
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    cache.removeAllTextures();
    const std::vector<std::string> images = LoadResourceLayer::launchImages();
    AppDelegate app;
    app.applicationWillOpenWindow();
    EXPECT_EQ(cache.prefetchedCount(), images.size());  // each found, none twice
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(stepUntil([&] { return find(screen(), MainScene::kButtonMenuTag) != nullptr; }, 5));
    // The next run's pictures, which the menu goes on to decode a frame at a time, are not its own.
    screen()->unschedule("prepareRunAhead");
    driver.runSeconds(0.5f);  // the gift bag has opened over it, the run's part loaded behind it
    EXPECT_EQ(cache.prefetchedCount(), 0u);
    ASSERT_TRUE(RunResources::ready());
    std::set<std::string> used(images.begin(), images.end());
    used.insert(ResourceLists::runAtlases().begin(), ResourceLists::runAtlases().end());
    for (const ResourceLists::Animation& animation : ResourceLists::runAnimations()) used.insert(animation.image);
    EXPECT_EQ(cache.textureCount(), used.size());
    for (const std::string& image : images) EXPECT_NE(cache.getTextureForKey(image), nullptr) << image;
}

INSTANTIATE_TEST_SUITE_P(Languages, GameFlow, ::testing::Values("zh", "en"));

}  // namespace
