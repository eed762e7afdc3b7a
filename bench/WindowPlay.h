#pragma once
// The game as a player gets it in a window: the desktop's window loop itself (textures decoded
// on the worker, the wall clock), the autopilot playing through the real input path on a fresh
// profile, every displayed frame's work timed from its start to its present's return and tagged
// with the screen it presented. Vsync is asked off, so that a present returns once the frame's
// pixels are out rather than at the display's next refresh; the loop then paces itself by
// sleeping, as it does wherever vsync does not hold, and the sleep is left out.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "bench/BenchGame.h"
#include "cli/Autopilot.h"
#include "engine/app/LoopOptions.h"
#include "engine/base/Clock.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/SdlMainLoop.h"
#include "run/GameScene.h"
#include "start/AppDelegate.h"
#include "start/LoadResourceLayer.h"
#include "ui/menu/MainScene.h"
#include "ui/run/JieSuan.h"

namespace bench {

enum class Screen : uint8_t { Loading, Menu, Run, Results, Other };

struct WindowFrame {
    float ms;       // the frame's work
    Screen screen;  // what it presented
    bool changed;   // the first frame of a new screen
};

inline Screen screenOf(const eng::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return Screen::Other;
    const eng::Node* layer = scene->getChildren().front();
    if (dynamic_cast<const GameScene*>(layer)) return Screen::Run;
    if (dynamic_cast<const MainScene*>(layer)) return Screen::Menu;
    if (dynamic_cast<const JieSuan*>(layer)) return Screen::Results;
    if (dynamic_cast<const LoadResourceLayer*>(layer)) return Screen::Loading;
    return Screen::Other;
}

inline const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::Loading: return "loading";
        case Screen::Menu: return "menu";
        case Screen::Run: return "run";
        case Screen::Results: return "results";
        case Screen::Other: break;
    }
    return "other";
}

/// Plays from launch in a `width` × `height` window until the autopilot stops as `play` says;
/// empty when no window could be opened.
inline std::vector<WindowFrame> playInWindow(int width, int height, Autopilot::Options play) {
    ProfileFolder profile;
    prepareGame(profile);
    // As shipped: real time seeds the game and images decode on the worker thread.
    eng::Clock::useWallClock();
    eng::TextureCache::getInstance().setDecodeInline(false);
    eng::Director::reset();
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    std::vector<WindowFrame> frames;
    frames.reserve(1 << 20);
    eng::HeadlessDriver fingers;
    Autopilot pilot(play, fingers, nullptr);
    pilot.start();
    AppDelegate game;
    eng::LoopOptions loop;
    loop.windowWidth = width;
    loop.windowHeight = height;
    const eng::Scene* shown = nullptr;
    loop.frameDone = [&](double begin, double end) {
        const eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        frames.push_back({float((end - begin) * 1000.0), screenOf(scene), scene != shown});
        shown = scene;
    };
    if (eng::runSdlWindow(game, loop) != 0) frames.clear();
    return frames;
}

}  // namespace bench
