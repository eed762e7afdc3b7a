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

// The game is away, as in the background, while the page is hidden or the screen is not in
// landscape (the page covers the game with its "turn your phone" notice): a run pauses.
bool pageHidden = false;
bool pagePortrait = false;

void setAway(bool hidden, bool portrait) {
    const bool wasAway = pageHidden || pagePortrait;
    pageHidden = hidden;
    pagePortrait = portrait;
    const bool away = pageHidden || pagePortrait;
    if (away == wasAway || !session) return;
    SDL_Event e{};
    e.type = away ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    // A hidden page gets no animation frames, so going away cannot wait for the next one: the
    // change is handled at once (music pauses now), coming back on the next frame.
    if (away) onAnimationFrame();
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    setAway(event->hidden, pagePortrait);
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

/// The page tells the game when the screen turns to portrait or back to landscape.
extern "C" EMSCRIPTEN_KEEPALIVE void runner_page_portrait(int portrait) {
    eng::setAway(eng::pageHidden, portrait != 0);
}
