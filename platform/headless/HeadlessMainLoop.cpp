#include "platform/headless/HeadlessMainLoop.h"

#include <chrono>
#include <thread>

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessRenderer.h"

namespace eng {

int runHeadless(Application& app, const LoopOptions& options) {
    Director& director = Director::getInstance();
    // Headless steps may outrun real time: images must arrive at fixed frames, not when a thread is done.
    TextureCache::getInstance().setDecodeInline(true);
    if (!app.applicationDidFinishLaunching()) return 1;
    HeadlessRenderer renderer(director.getWinSize());
    const double dt = director.getAnimationInterval();
    const auto start = std::chrono::steady_clock::now();
    for (long step = 0; options.frames < 0 || step < options.frames; ++step) {
        if (director.isEndRequested()) break;
        director.stepFrame(float(dt));
        director.drawScene(renderer);
        renderer.flush();
        if (options.frames < 0) {
            // Unbounded runs keep real time, so timers behave as they would on a screen.
            std::this_thread::sleep_until(start + std::chrono::duration<double>(dt * double(step + 1)));
        }
    }
    Director::reset();
    return 0;
}

}  // namespace eng
