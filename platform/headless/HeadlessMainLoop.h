#pragma once
#include "engine/app/Application.h"
#include "engine/app/LoopOptions.h"

namespace eng {

/// Launches `app` with no window and steps it at 1/60 s: `options.frames` steps as fast as
/// possible, or (frames = -1) in real time until the director ends. Drawing is a no-op.
/// Returns the process exit code.
int runHeadless(Application& app, const LoopOptions& options);

}  // namespace eng
