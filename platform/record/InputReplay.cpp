/*
 * Plays a session without a window: it launches the application, then for each step queues the
 * inputs that are due and runs one frame, until the session's last step or until the game asks to
 * end. Inputs are matched by the director's frame count: one stamped 10 goes in after ten steps
 * and is handled by the eleventh.
 */
#include "platform/record/InputReplay.h"

#include "engine/scene/Director.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessRenderer.h"

namespace eng {
namespace {

void apply(const InputRecord& r, Application& app, HeadlessDriver& driver) {
    Director& director = Director::getInstance();
    switch (r.kind) {
        case InputRecord::Kind::TouchBegan: driver.touchBegin(r.id, r.location); break;
        case InputRecord::Kind::TouchMoved: driver.touchMove(r.id, r.location); break;
        case InputRecord::Kind::TouchEnded: driver.touchEnd(r.id, r.location); break;
        case InputRecord::Kind::TouchCancelled: driver.touchCancel(r.id); break;
        case InputRecord::Kind::KeyPressed: driver.keyPress(r.key); break;
        case InputRecord::Kind::KeyReleased: driver.keyRelease(r.key); break;
        case InputRecord::Kind::Background:
            director.stopAnimation();
            app.applicationDidEnterBackground();
            break;
        case InputRecord::Kind::Foreground:
            director.startAnimation();
            app.applicationWillEnterForeground();
            break;
        case InputRecord::Kind::FocusLost: app.applicationDidLoseFocus(); break;
    }
}

}  // namespace

int runReplay(Application& app, const InputSession& session) {
    Director& director = Director::getInstance();
    if (!app.applicationDidFinishLaunching()) return 1;
    HeadlessRenderer renderer(director.getWinSize());
    HeadlessDriver driver(&renderer);
    size_t next = 0;
    // The count is read anew each round, as it is runFrames that moves it on. A session with an
    // end frame of 0 launches and runs no step.
    while (director.getTotalFrames() < session.endFrame && !director.isEndRequested()) {
        // Several inputs can share a frame, and the single index only moves forward, so the list
        // must be sorted by frame, which load enforces.
        while (next < session.inputs.size() && session.inputs[next].frame <= director.getTotalFrames())
            apply(session.inputs[next++], app, driver);
        driver.runFrames(1);
    }
    // Runs while the renderer and driver still exist; they are destroyed on return.
    Director::reset();
    return 0;
}

}  // namespace eng
