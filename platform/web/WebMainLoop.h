#pragma once
#include "engine/app/Application.h"

namespace eng {

/// Runs `app` in the page's canvas with the browser owning the frame loop: every animation
/// frame runs the fixed 1/60 s steps its time needs (at most four) and draws once. A hidden
/// page is the background (no frames, music paused), showing it again the foreground. The
/// exit question has no host dialog here: it is logged and answered "stay". Returns at once;
/// the game lives on in the page. False when the canvas or the game could not start.
bool startWebLoop(Application& app);

}  // namespace eng
