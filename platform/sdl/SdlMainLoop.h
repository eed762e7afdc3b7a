#pragma once
#include "engine/app/Application.h"
#include "engine/app/LoopOptions.h"

namespace eng {

/// Opens the window, titled as `app` says (resizable, design size stretched to fit), launches `app` and
/// runs the frame loop until the window closes or the director ends: input, fixed 1/60 s
/// logic steps (at most 4 per drawn frame), drawing with vsync or a sleeping pacer. Hiding or
/// minimising the window stops the loop and tells `app`; showing it again resumes.
/// Returns the process exit code.
int runSdlWindow(Application& app, const LoopOptions& options);

/// Launches `app` with no window, runs `options.frames` logic steps, draws the last one with
/// the software renderer and writes it to `options.screenshot`. Works with SDL's dummy video
/// driver. Returns the process exit code.
int runSdlOffscreen(Application& app, const LoopOptions& options);

}  // namespace eng
