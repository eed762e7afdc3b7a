#include "engine/app/FrameStepper.h"

namespace eng {

namespace {
// A display running a hair faster than the step (59.94 Hz and the like) should still get one
// step per frame, not an occasional zero: time this close to a step counts as one.
constexpr double kStepTolerance = 0.02;  // fraction of a step
}  // namespace

int FrameStepper::advance(double elapsedSeconds) {
    if (elapsedSeconds > 0) accumulated_ += elapsedSeconds;
    int steps = 0;
    while (steps < maxSteps_ && accumulated_ >= step_ * (1.0 - kStepTolerance)) {
        accumulated_ -= step_;
        ++steps;
    }
    if (accumulated_ < 0) accumulated_ = 0;
    if (steps == maxSteps_ && accumulated_ >= step_) accumulated_ = 0;  // drop the rest of a stall
    return steps;
}

}  // namespace eng
