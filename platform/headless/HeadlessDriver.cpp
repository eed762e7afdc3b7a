/*
 * Stands in for a window and its clock: frames are stepped on demand, and touches and keys are
 * noted by InputRecorder, then queued on the director. Because queued input waits for the next
 * frame, a caller must run at least one frame after injecting to see its effect.
 */
#include "platform/headless/HeadlessDriver.h"

#include <cmath>

#include "engine/scene/Director.h"
#include "platform/record/InputRecorder.h"

namespace eng {

void HeadlessDriver::runFrames(int n) {
    Director& director = Director::getInstance();
    for (int i = 0; i < n; ++i) {
        director.stepFrame(kFrameSeconds);
        if (renderer_) director.drawScene(*renderer_);
    }
}

void HeadlessDriver::runSeconds(float seconds) {
    // The small tolerance absorbs float rounding: a quotient of 30.00001 gives 30 frames and not
    // 31, while 0.51 s (30.6) still rounds up to 31.
    runFrames(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-4f)));
}

void HeadlessDriver::touchBegin(int id, Vec2 location) {
    InputRecorder::noteTouch(InputRecord::Kind::TouchBegan, id, location);
    // Captured by value, as the closure runs after this call has returned.
    Director::getInstance().queueInput([id, location] { Director::getInstance().getEventDispatcher().touchBegan(id, location); });
}

void HeadlessDriver::touchMove(int id, Vec2 location) {
    InputRecorder::noteTouch(InputRecord::Kind::TouchMoved, id, location);
    Director::getInstance().queueInput([id, location] { Director::getInstance().getEventDispatcher().touchMoved(id, location); });
}

void HeadlessDriver::touchEnd(int id, Vec2 location) {
    InputRecorder::noteTouch(InputRecord::Kind::TouchEnded, id, location);
    Director::getInstance().queueInput([id, location] { Director::getInstance().getEventDispatcher().touchEnded(id, location); });
}

void HeadlessDriver::touchCancel(int id) {
    // A cancel has no location, so a default one is recorded.
    InputRecorder::noteTouch(InputRecord::Kind::TouchCancelled, id, Vec2());
    Director::getInstance().queueInput([id] { Director::getInstance().getEventDispatcher().touchCancelled(id); });
}

void HeadlessDriver::keyPress(KeyCode key) {
    InputRecorder::noteKey(InputRecord::Kind::KeyPressed, key);
    Director::getInstance().queueInput([key] { Director::getInstance().getEventDispatcher().dispatchKeyPressed(key); });
}

void HeadlessDriver::keyRelease(KeyCode key) {
    InputRecorder::noteKey(InputRecord::Kind::KeyReleased, key);
    Director::getInstance().queueInput([key] { Director::getInstance().getEventDispatcher().dispatchKeyReleased(key); });
}

}  // namespace eng
