/*
 * Brings the game from an opening window to its first scene, then stops and restarts it as the
 * player leaves and returns. Launching fixes the view and frame rate, installs the application's
 * helpers, and only then builds and runs the loading scene. Going to the background and losing
 * focus post the same event, but only the background also halts the frames and the music.
 */
#include "start/AppDelegate.h"

#include "start/LoadResourceLayer.h"
#include "start/ScaledArt.h"
#include "app/MuteSwitch.h"
#include "app/PlayerOptions.h"
#include "app/Vibration.h"
#include "app/EventNames.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/TextTable.h"
#include "profile/ProfileStore.h"

namespace {
constexpr float kDesignWidth = 800;
constexpr float kDesignHeight = 480;
constexpr double kFrameInterval = 1.0 / 60;
}  // namespace

const std::vector<std::string>& AppDelegate::searchPaths() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> paths = {
        "animation", "animation/chazimo", "animation/chongwu1", "animation/doubi", "animation/nian1",
        "animation/texiao1", "animation/tufei", "animation/zhangaiwu", "bg", "fonts", "gamelayer", "lizi", "map",
        "sround", "ui",
    };
    return paths;
}

std::string AppDelegate::windowTitle() const { return eng::text("game.name"); }

void AppDelegate::applicationWillOpenWindow() { eng::TextureCache::getInstance().prefetch(LoadResourceLayer::launchImages()); }

void AppDelegate::applicationWillDrawAt(float outputScale) { ScaledArt::follow(outputScale); }

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::getInstance();
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight);
    director.setAnimationInterval(kFrameInterval);
    ProfileStore::markLaunched();
    MuteSwitch::install();
    PlayerOptions::install();
    Vibration::install();

    // The loading screen is built before the search paths exist: it names its files with their folders.
    eng::Scene* loading = LoadResourceLayer::createScene();
    // Set before the scene runs, so that files it asks for from then on can be found by bare name.
    eng::FileUtils::getInstance().setSearchPaths(searchPaths());
    director.runWithScene(loading);
    return true;
}

// Losing focus posts this event too, so a listener must accept it more than once.
void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance().stopAnimation();
    eng::AudioEngine::getInstance().pauseBackgroundMusic();
    eng::NotificationCenter::getInstance().postNotification(EventName::kPlayerAway);
}

void AppDelegate::applicationDidLoseFocus() {
    eng::NotificationCenter::getInstance().postNotification(EventName::kPlayerAway);
}

// Undoes the two halts only. No event is posted, so whatever listeners did on kPlayerAway is not
// reversed from here.
void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance().startAnimation();
    eng::AudioEngine::getInstance().resumeBackgroundMusic();
}
