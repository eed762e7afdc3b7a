#pragma once
#include "engine/base/Geometry.h"
#include "engine/events/InputSink.h"
#include "engine/events/Touch.h"

namespace eng {

class Renderer;

/// Drives the director without a window: fixed frames of 1/60 s and input injected at design
/// coordinates (origin bottom-left). Input is queued through Director::queueInput and handled
/// in the input phase of the next frame run.
class HeadlessDriver final : public InputSink {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    /// `renderer`, if given, draws every frame (not owned; must outlive the driver's use).
    explicit HeadlessDriver(Renderer* renderer = nullptr) : renderer_(renderer) {}
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }

    /// Steps n frames of kFrameSeconds each.
    void runFrames(int n);
    /// Steps frames until at least `seconds` of game time have passed.
    void runSeconds(float seconds);

    void touchBegin(int id, Vec2 location) override;
    void touchMove(int id, Vec2 location);
    void touchEnd(int id, Vec2 location) override;
    void touchCancel(int id);

    void keyPress(KeyCode key);
    void keyRelease(KeyCode key);

private:
    Renderer* renderer_;
};

}  // namespace eng
