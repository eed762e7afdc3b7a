#include "platform/sdl/SdlMainLoop.h"

#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/render/Label.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "platform/sdl/HeapRelease.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/SdlHints.h"
#include "platform/sdl/SdlWindowSession.h"

namespace eng {
namespace {

constexpr Color4B kClearColor{0, 0, 0, 255};
constexpr int kVsyncProbeFrames = 30;       // frames measured before trusting vsync
constexpr double kVsyncMinFraction = 0.5;   // presents faster than half a step mean vsync is not working
constexpr Uint32 kBackgroundWaitMs = 100;   // event wait while the loop is stopped

}  // namespace

int runSdlWindow(Application& app, const LoopOptions& options) {
    // Before the decoding below starts its thread and its first images are made.
    chooseSoftwareRasteriserThreads();
    returnLargeBlocksOnFree();  // the window's renderer frees every texture's pixels after upload
    app.applicationWillOpenWindow();
    SdlWindowSession session(app, options);
    if (!session.isOpen()) return 1;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(session.sdlRenderer(), &info);
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    logInfo("runner: renderer \"%s\", %s", info.name, vsync ? "vsync" : "paced by sleeping");
    if (!session.launch()) return 1;

    const double step = Director::getInstance().getAnimationInterval();
    int probeFrames = 0;
    const double probeStart = SdlWindowSession::secondsNow();
    for (;;) {
        // Sleeps until input while the loop is stopped.
        if (!Director::getInstance().isAnimating()) SDL_WaitEventTimeout(nullptr, int(kBackgroundWaitMs));
        const double now = SdlWindowSession::secondsNow();
        if (!session.frame(now)) break;
        if (options.frameDone) options.frameDone(now, SdlWindowSession::secondsNow());
        if (!Director::getInstance().isAnimating()) continue;
        // Pace: vsync blocks in present; without it, sleep to the next step.
        if (vsync && ++probeFrames == kVsyncProbeFrames) {
            const double perFrame = (SdlWindowSession::secondsNow() - probeStart) / kVsyncProbeFrames;
            if (perFrame < step * kVsyncMinFraction) {
                vsync = false;
                log("runner: vsync is not holding frames back; pacing by sleeping");
            }
        }
        if (!vsync) {
            const double spare = step - (SdlWindowSession::secondsNow() - now);
            if (spare > 0.001) SDL_Delay(Uint32(spare * 1000.0));
        }
    }
    return 0;
}

int runSdlOffscreen(Application& app, const LoopOptions& options) {
    Director& director = Director::getInstance();
    OffscreenCanvas canvas(options.windowWidth, options.windowHeight, director.getWinSize());
    if (!canvas.isValid()) return 1;
    // Steps here outrun real time: images must arrive at fixed frames, not when a thread is done.
    TextureCache::getInstance().setDecodeInline(true);
    const float scale = std::max(float(options.windowWidth) / director.getWinSize().width,
                                 float(options.windowHeight) / director.getWinSize().height);
    app.applicationWillDrawAt(scale);
    Label::setRasterScale(scale);  // as the window draws its text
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
