#pragma once
#include "engine/platform/DialogHost.h"

namespace eng {

/// Asks the installed dialog host whether to quit, in the caller's words, without waiting for
/// the answer. On confirm the director is told to end (the loop quits after that frame; the
/// caller saves before asking). Headless: the request is logged and answered "stay".
void showExitConfirmation(const Question& question);

}  // namespace eng
