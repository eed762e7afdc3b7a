#pragma once
#include "engine/app/Application.h"
#include "platform/record/InputSession.h"

namespace eng {

/// Plays a recorded session again on the headless backend, frame for frame: before each step
/// the inputs stamped with the director's current frame count are queued as the platform
/// queued them, window events go to `app` as the window loop gives them, and the replay stops
/// after the session's last step. The caller sets the virtual clock to the session's seed and
/// gives the same starting profile as the recording had. Returns the process exit code.
int runReplay(Application& app, const InputSession& session);

}  // namespace eng
