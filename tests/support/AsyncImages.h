#pragma once
#include <chrono>
#include <thread>

#include "engine/render/TextureCache.h"
#include "platform/headless/HeadlessDriver.h"

namespace testsupport {

/// Steps frames until every asynchronous image request has called back; false when they never
/// do. The decoder thread's pace is the machine's, so this waits for the requests themselves;
/// the limit only stops a hang, far past what decoding takes on a loaded machine.
inline bool stepUntilImagesArrive(eng::HeadlessDriver& driver) {
    constexpr auto kHangLimit = std::chrono::seconds(120);
    const auto giveUp = std::chrono::steady_clock::now() + kHangLimit;
    while (eng::TextureCache::getInstance().pendingAsyncCount() > 0) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        driver.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
