#pragma once
#include "engine/platform/DialogHost.h"

namespace eng {

/// Asks the host whether to quit, in the caller's words. Blocks until answered. On confirm the
/// director is told to end (the loop quits after this frame; the caller has saved before asking)
/// and true is returned. Headless: the request is logged and answered cancel.
bool showExitConfirmation(const Question& question);

}  // namespace eng
