#include "platform/sdl/SdlMainLoop.h"

#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <memory>

#include "engine/app/FrameStepper.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessDialogHost.h"
#include "platform/record/InputRecorder.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/SdlDialogHost.h"
#include "platform/sdl/SdlHints.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"

namespace eng {
namespace {

constexpr const char* kWindowTitle = "My Game";
constexpr Color4B kClearColor{0, 0, 0, 255};
constexpr int kVsyncProbeFrames = 30;       // frames measured before trusting vsync
constexpr double kVsyncMinFraction = 0.5;   // presents faster than half a step mean vsync is not working
constexpr Uint32 kBackgroundWaitMs = 100;   // event wait while the loop is stopped

double secondsNow() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

/// Background and foreground, told once per change.
class Lifecycle {
public:
    explicit Lifecycle(Application& app) : app_(app) {}
    void toBackground() {
        if (background_) return;
        background_ = true;
        InputRecorder::noteWindow(InputRecord::Kind::Background);
        Director::getInstance().stopAnimation();
        app_.applicationDidEnterBackground();
    }
    void toForeground() {
        if (!background_) return;
        background_ = false;
        InputRecorder::noteWindow(InputRecord::Kind::Foreground);
        Director::getInstance().startAnimation();
        app_.applicationWillEnterForeground();
    }
    void focusLost() {
        if (background_) return;  // hiding the window often takes the focus too: told once, as a hide
        InputRecorder::noteWindow(InputRecord::Kind::FocusLost);
        app_.applicationDidLoseFocus();
    }

private:
    Application& app_;
    bool background_ = false;
};

/// Quits when the window closes; passes lifecycle changes on.
bool handleWindowEvent(const SDL_Event& e, Lifecycle& lifecycle) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_APP_WILLENTERBACKGROUND) lifecycle.toBackground();
    if (e.type == SDL_APP_DIDENTERFOREGROUND) lifecycle.toForeground();
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: lifecycle.toBackground(); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: lifecycle.toForeground(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: lifecycle.focusLost(); break;
            default: break;
        }
    }
    return true;
}

}  // namespace

int runSdlWindow(Application& app, const LoopOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        log("runner: cannot start SDL video: %s", SDL_GetError());
        return 1;
    }
    applySdlRenderHints();
    // Controller buttons by position, so the bottom face button is the same on every make.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) log("runner: no game controllers: %s", SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.windowWidth, options.windowHeight, flags);
    if (!window) {
        log("runner: cannot open the window: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        log("runner: cannot create a renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdl, &info);
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log("runner: renderer \"%s\", %s", info.name, vsync ? "vsync" : "paced by sleeping");

    // Making the renderer may hide and show the window again; those are not the user's doing.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    Platform::setDialogHost(std::make_shared<SdlDialogHost>(window));
    Director& director = Director::getInstance();
    int exitCode = 0;
    {
        SdlRenderer renderer(sdl, director.getWinSize());
        SdlInput input(window, director.getWinSize());
        Lifecycle lifecycle(app);
        FrameStepper stepper(director.getAnimationInterval());
        if (!app.applicationDidFinishLaunching()) exitCode = 1;

        int stepsLeft = options.frames;
        int probeFrames = 0;
        double probeStart = secondsNow();
        double last = secondsNow();
        bool running = exitCode == 0;
        while (running && !director.isEndRequested() && stepsLeft != 0) {
            // Input
            SDL_Event e;
            if (!director.isAnimating()) SDL_WaitEventTimeout(nullptr, int(kBackgroundWaitMs));  // sleeps until input
            while (running && SDL_PollEvent(&e)) {
                running = handleWindowEvent(e, lifecycle);
                input.handle(e);
            }
            if (!running) break;
            if (!director.isAnimating()) {
                stepper.reset();
                last = secondsNow();
                continue;
            }
            // Update
            const double now = secondsNow();
            int steps = stepper.advance(now - last);
            last = now;
            if (stepsLeft > 0 && steps > stepsLeft) steps = stepsLeft;
            for (int i = 0; i < steps && !director.isEndRequested(); ++i) director.stepFrame(float(stepper.getStepSeconds()));
            if (stepsLeft > 0) stepsLeft -= steps;
            // Draw, between the last two steps as far as time has gone past the last
            Node::setDrawBlend(float(stepper.getBlend()));
            renderer.beginFrame(kClearColor);
            director.drawScene(renderer);
            renderer.flush();
            SDL_RenderPresent(sdl);
            // Pace: vsync blocks in present; without it, sleep to the next step.
            if (vsync && ++probeFrames == kVsyncProbeFrames) {
                const double perFrame = (secondsNow() - probeStart) / kVsyncProbeFrames;
                if (perFrame < stepper.getStepSeconds() * kVsyncMinFraction) {
                    vsync = false;
                    log("runner: vsync is not holding frames back; pacing by sleeping");
                }
            }
            if (!vsync) {
                const double spare = stepper.getStepSeconds() - (secondsNow() - now);
                if (spare > 0.001) SDL_Delay(Uint32(spare * 1000.0));
            }
        }
    }
    Director::reset();
    Platform::setDialogHost(std::make_shared<HeadlessDialogHost>());  // nothing to show a box over any more
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

int runSdlOffscreen(Application& app, const LoopOptions& options) {
    Director& director = Director::getInstance();
    OffscreenCanvas canvas(options.windowWidth, options.windowHeight, director.getWinSize());
    if (!canvas.isValid()) return 1;
    // Steps here outrun real time: images must arrive at fixed frames, not when a thread is done.
    TextureCache::getInstance().setDecodeInline(true);
    if (!app.applicationDidFinishLaunching()) return 1;
    const float dt = float(director.getAnimationInterval());
    const int frames = options.frames < 0 ? 1 : options.frames;
    for (int i = 0; i < frames && !director.isEndRequested(); ++i) director.stepFrame(dt);
    canvas.renderRunningScene(kClearColor);
    const bool saved = canvas.savePng(options.screenshot);
    Director::reset();
    return saved ? 0 : 1;
}

}  // namespace eng
