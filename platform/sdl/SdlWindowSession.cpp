#include "platform/sdl/SdlWindowSession.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/SceneDialogHost.h"
#include "engine/base/Log.h"
#include "engine/events/KeyBindings.h"
#include "engine/platform/Platform.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessDialogHost.h"
#include "platform/record/InputRecorder.h"
#include "platform/sdl/SdlControllerRumble.h"
#include "platform/sdl/SdlHints.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindowControls.h"
#include "platform/sdl/SdlWindowIcon.h"
#include "platform/sdl/SdlWindowMode.h"

namespace eng {
namespace {
constexpr const char* kWindowIcon = "icon/runner-64.png";  // drawn with the other assets
constexpr Color4B kClearColor{0, 0, 0, 255};
}  // namespace

double SdlWindowSession::secondsNow() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

SdlWindowSession::SdlWindowSession(Application& app, const LoopOptions& options)
    : app_(app), stepper_(Director::getInstance().getAnimationInterval()), stepsLeft_(options.frames) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        log("runner: cannot start SDL video: %s", SDL_GetError());
        return;
    }
    applySdlRenderHints();
    // Controller buttons by position, so the bottom face button is the same on every make.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) log("runner: no game controllers: %s", SDL_GetError());
    window_ = SDL_CreateWindow(app.windowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                               options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        log("runner: cannot open the window: %s", SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        log("runner: cannot create a renderer: %s", SDL_GetError());
        return;
    }
    // After the renderer, which may make the window anew (as for OpenGL) at its first place.
    setWindowIcon(window_, kWindowIcon);
    mode_ = std::make_unique<SdlWindowMode>(window_);
    if (options.fullscreen) mode_->setFullscreen(true);
    // Making the renderer may hide and show the window again; those are not the user's doing.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    // Questions are drawn in the game: readable without the system's fonts, and the loop goes on.
    Platform::setDialogHost(std::make_shared<SceneDialogHost>());
    Director& director = Director::getInstance();
    renderer_ = std::make_unique<SdlRenderer>(sdl_, director.getWinSize());
    renderer_->setFit(options.fit);
    renderer_->setReleasePixelsAfterUpload(true);  // the window is the only renderer: hold textures once
    renderer_->setUnloadIdleTextures(kIdleTextureFrames);
    input_ = std::make_unique<SdlInput>(window_, director.getWinSize());
    input_->setFit(options.fit);
    Platform::setWindowControls(std::make_shared<SdlWindowControls>(*renderer_, *input_, *mode_, options.fit));
#ifndef __EMSCRIPTEN__
    KeyBindings::getInstance().setRemappable(true);  // a keyboard read by key names
    Platform::setVibrator(std::make_shared<SdlControllerRumble>(*input_));  // the page has the browser's
#endif
}

SdlWindowSession::~SdlWindowSession() {
    const bool ran = renderer_ != nullptr;
    Platform::setWindowControls(nullptr);
    KeyBindings::getInstance().setRemappable(false);
#ifndef __EMSCRIPTEN__
    Platform::setVibrator(nullptr);
#endif
    input_.reset();
    mode_.reset();
    renderer_.reset();
    if (ran) Director::reset();
    Platform::setDialogHost(std::make_shared<HeadlessDialogHost>());  // no scene to draw a question over any more
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

float SdlWindowSession::outputScale() const { return std::max(renderer_->getFit().scaleX, renderer_->getFit().scaleY); }

bool SdlWindowSession::launch() {
    if (!isOpen()) return false;
    drawnAt_ = outputScale();
    app_.applicationWillDrawAt(drawnAt_);
    return app_.applicationDidFinishLaunching();
}

void SdlWindowSession::toBackground() {
    if (background_) return;
    background_ = true;
    InputRecorder::noteWindow(InputRecord::Kind::Background);
    Director::getInstance().stopAnimation();
    app_.applicationDidEnterBackground();
    if (renderer_) renderer_->unloadTexturesNow();  // read again on the first frame back
}

void SdlWindowSession::focusLost() {
    if (background_) return;  // hiding the window often takes the focus too: told once, as a hide
    InputRecorder::noteWindow(InputRecord::Kind::FocusLost);
    app_.applicationDidLoseFocus();
}

void SdlWindowSession::toForeground() {
    if (!background_) return;
    background_ = false;
    InputRecorder::noteWindow(InputRecord::Kind::Foreground);
    Director::getInstance().startAnimation();
    app_.applicationWillEnterForeground();
}

bool SdlWindowSession::handleWindowEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_APP_WILLENTERBACKGROUND) toBackground();
    if (e.type == SDL_APP_DIDENTERFOREGROUND) toForeground();
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: toBackground(); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: toForeground(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: focusLost(); break;
            default: break;
        }
    }
    return true;
}

void SdlWindowSession::noteTextureBytes() {
    constexpr uint64_t kEveryFrames = 60;
    if (Director::getInstance().getTotalFrames() % kEveryFrames != 0) return;
    // The art's memory against its budget (docs/performance.md) is read from this line.
    if (const size_t bytes = TextureCache::getInstance().residentBytes(); bytes != reportedTextureBytes_) {
        reportedTextureBytes_ = bytes;
        logDebug("window: textures hold %.1f MB", double(bytes) / 1e6);
    }
}

bool SdlWindowSession::frame(double now) {
    Director& director = Director::getInstance();
    if (director.isEndRequested() || stepsLeft_ == 0) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (!handleWindowEvent(e)) return false;
        if (mode_->handle(e)) {
            const bool on = mode_->isFullscreen();
            director.queueInput([on] { Platform::windowControls().playerSwitchedFullscreen(on); });
        } else {
            input_->handle(e);
        }
    }
    if (!director.isAnimating() || last_ < 0) {
        // Stopped time is not played back when the loop starts again.
        stepper_.reset();
        last_ = now;
        if (!director.isAnimating()) return true;
    }
    int steps = stepper_.advance(now - last_);
    last_ = now;
    if (stepsLeft_ > 0 && steps > stepsLeft_) steps = stepsLeft_;
    for (int i = 0; i < steps && !director.isEndRequested(); ++i) director.stepFrame(float(stepper_.getStepSeconds()));
    if (stepsLeft_ > 0) stepsLeft_ -= steps;
    // Draw, between the last two steps as far as time has gone past the last
    Node::setDrawBlend(float(stepper_.getBlend()));
    renderer_->beginFrame(kClearColor);
    // Text is rasterised for the scale the picture is drawn at, so it is sharp in a large window.
    if (const float scale = outputScale(); scale != drawnAt_) {
        drawnAt_ = scale;
        app_.applicationWillDrawAt(scale);
    }
    Label::setRasterScale(drawnAt_);
    director.drawScene(*renderer_);
    renderer_->flush();
    SDL_RenderPresent(sdl_);
    noteTextureBytes();
    // Start-up and screen changes are measured from outside by this line (scripts/startup.sh).
    if (director.getRunningScene() != presentedScene_) {
        presentedScene_ = director.getRunningScene();
        logDebug("window: a new screen's first frame is presented");
    }
    return true;
}

}  // namespace eng
