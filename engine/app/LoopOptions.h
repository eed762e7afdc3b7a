#pragma once
#include <functional>
#include <string>

#include "engine/app/ScreenFit.h"

namespace eng {

/// How the platform main loop runs (filled from the command line).
struct LoopOptions {
    int frames = -1;            // logic steps to run before quitting; -1 runs until asked to quit
    std::string screenshot;     // PNG written after the last step ("" for none); renders offscreen
    int windowWidth = 800;      // window size in screen pixels
    int windowHeight = 480;
    bool fullscreen = false;
    FitMode fit = FitMode::Exact;  // how the window shows the design area
    // The window loop calls this after each displayed frame with the seconds (on its own clock)
    // at which the frame's work began and its present returned; the pacing wait is outside.
    std::function<void(double begin, double end)> frameDone;
};

}  // namespace eng
