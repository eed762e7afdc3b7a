#include "platform/record/InputRecorder.h"

#include "engine/scene/Director.h"

namespace eng {
namespace {

constexpr const char* kCounterKey = "inputRecorder";

InputRecorder*& activeRecorder() {
    static InputRecorder* active = nullptr;  // main thread only, like the input it records
    return active;
}

}  // namespace

InputRecorder::InputRecorder(long seed) { session_.seed = seed; }

InputRecorder::~InputRecorder() {
    if (activeRecorder() == this) activeRecorder() = nullptr;
    if (frameCounter_) {
        Director::getInstance().getScheduler().unscheduleAllForTarget(frameCounter_);
        frameCounter_->release();
    }
}

void InputRecorder::start() {
    activeRecorder() = this;
    if (!frameCounter_) {
        frameCounter_ = Node::create();
        frameCounter_->retain();
    }
    // Runs inside every step, while the director's count still excludes it.
    Director::getInstance().getScheduler().schedule(
        [this](float) { session_.endFrame = Director::getInstance().getTotalFrames() + 1; }, frameCounter_, 0, false,
        kCounterKey, false);
}

bool InputRecorder::save(const std::string& file) const { return session_.save(file); }

void InputRecorder::note(const InputRecord& input) {
    InputRecorder* recorder = activeRecorder();
    if (!recorder) return;
    InputRecord stamped = input;
    // The number of steps done before the one that handles it.
    const Director& director = Director::getInstance();
    stamped.frame = director.getTotalFrames() + (director.isStepping() ? 1 : 0);
    recorder->session_.inputs.push_back(stamped);
}

void InputRecorder::noteTouch(InputRecord::Kind kind, int id, Vec2 location) {
    InputRecord r;
    r.kind = kind;
    r.id = id;
    r.location = location;
    note(r);
}

void InputRecorder::noteKey(InputRecord::Kind kind, KeyCode key) {
    InputRecord r;
    r.kind = kind;
    r.key = key;
    note(r);
}

void InputRecorder::noteWindow(InputRecord::Kind kind) {
    InputRecord r;
    r.kind = kind;
    note(r);
}

}  // namespace eng
