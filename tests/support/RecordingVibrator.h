#pragma once
#include <vector>

#include "engine/platform/Vibrator.h"

/// A device that vibrates and notes each pulse's length in seconds, in order.
class RecordingVibrator final : public eng::Vibrator {
public:
    bool available() const override { return true; }
    void vibrate(float seconds) override { pulses.push_back(seconds); }
    std::vector<float> pulses;
};
