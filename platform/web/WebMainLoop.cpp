#include "platform/web/WebMainLoop.h"

#include <emscripten.h>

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

}  // namespace

bool startWebLoop(Application& app) {
    // The page's style sheet sizes the canvas; the window follows it at the device pixel ratio.
    static SdlWindowSession webSession(app, LoopOptions{});
    if (!webSession.isOpen()) return false;
    // A browser tab has no quit: the back key leaves the answer to the page's own history.
    Platform::setDialogHost(std::make_shared<HeadlessDialogHost>());
    if (!webSession.launch()) return false;
    session = &webSession;
    emscripten_set_main_loop(onAnimationFrame, 0, false);
    runner_page_started();
    return true;
}

}  // namespace eng
