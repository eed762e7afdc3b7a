#pragma once
#include <cstdint>
#include <ctime>

namespace eng {

/// The time the game reads (for seeding its random source). Normally the wall clock; in
/// virtual mode it starts at a given second and advances only with the fixed frame steps, so
/// every seed and reseed is repeatable.
class Clock {
public:
    /// Current time in whole seconds.
    static std::time_t now();
    /// Current time in milliseconds.
    static int64_t nowMillis();
    /// Switches to the virtual clock starting at `startSeconds`.
    static void useVirtual(std::time_t startSeconds);
    static void useWallClock();
    static bool isVirtual();
    /// Called by the director with every fixed step.
    static void advance(double seconds);
};

}  // namespace eng
