#include "platform/web/WebMainLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/app/LoopOptions.h"
#include "engine/platform/Platform.h"
#include "platform/headless/HeadlessDialogHost.h"
#include "platform/sdl/SdlWindowSession.h"

extern "C" void runner_page_started();

namespace eng {
namespace {

SdlWindowSession* session = nullptr;  // lives as long as the page

void onAnimationFrame() {
    if (!session->frame(emscripten_get_now() / 1000.0)) emscripten_cancel_main_loop();
}

/// A hidden page gets no animation frames, so going to the background cannot wait for the next
/// one: the change is handled at once (music pauses now), coming back on the next frame.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    SDL_Event e{};
    e.type = event->hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    if (event->hidden) onAnimationFrame();
    return EM_FALSE;
}

}  // namespace

bool startWebLoop(Application& app) {
    // The page's style sheet sizes the canvas; the window follows it at the device pixel ratio.
    static SdlWindowSession webSession(app, LoopOptions{});
    if (!webSession.isOpen()) return false;
    // A browser tab has no quit: the back key leaves the answer to the page's own history.
    Platform::setDialogHost(std::make_shared<HeadlessDialogHost>());
    if (!webSession.launch()) return false;
    session = &webSession;
    // Replaces SDL's own handler, which only queues the change until a frame that never comes.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    emscripten_set_main_loop(onAnimationFrame, 0, false);
    runner_page_started();
    return true;
}

}  // namespace eng
