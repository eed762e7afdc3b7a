#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace eng {
namespace {

// Main thread only, like the frame loop that advances it.
// Frame steps such as 1/60 s do not add up exactly in binary; a second made of 60 of them must
// still count as a whole second.
constexpr double kStepSlack = 1e-9;  // seconds

struct VirtualClock {
    bool active = false;
    std::time_t start = 0;
    double elapsed = 0.0;  // seconds stepped since useVirtual
};

VirtualClock& state() {
    static VirtualClock clock;
    return clock;
}

}  // namespace

std::time_t Clock::now() {
    if (state().active) {
        return state().start + static_cast<std::time_t>(std::floor(state().elapsed + kStepSlack));
    }
    return std::time(nullptr);
}

int64_t Clock::nowMillis() {
    if (state().active) {
        return static_cast<int64_t>(state().start) * 1000 + static_cast<int64_t>(std::floor((state().elapsed + kStepSlack) * 1000.0));
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::useVirtual(std::time_t startSeconds) {
    state() = VirtualClock{true, startSeconds, 0.0};
}

void Clock::useWallClock() {
    state() = VirtualClock{};
}

bool Clock::isVirtual() {
    return state().active;
}

void Clock::advance(double seconds) {
    if (state().active && seconds > 0.0) {
        state().elapsed += seconds;
    }
}

}  // namespace eng
