#pragma once

namespace eng {

/// Turns real elapsed time into fixed logic steps: each drawn frame runs as many steps of
/// `stepSeconds` as the time since the last frame needs, at most `maxSteps`; time beyond that
/// is dropped, so a stall never turns into a burst. Displays of any rate play the same game.
class FrameStepper {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 4;

    explicit FrameStepper(double stepSeconds = kStepSeconds, int maxSteps = kMaxStepsPerFrame)
        : step_(stepSeconds), maxSteps_(maxSteps) {}
    /// Adds `elapsedSeconds` of real time; returns the steps to run now (0..maxSteps).
    int advance(double elapsedSeconds);
    /// Forgets accumulated time (after a pause in the background).
    void reset() { accumulated_ = 0; }
    double getStepSeconds() const { return step_; }
    /// How far real time has gone past the last step, as a fraction of a step (0..1): the
    /// blend to draw at between the last two steps (Node::setDrawBlend).
    double getBlend() const { return accumulated_ >= step_ ? 1.0 : accumulated_ / step_; }

private:
    double step_;
    int maxSteps_;
    double accumulated_ = 0;  // real time not yet covered by steps, always < step_ after advance
};

}  // namespace eng
