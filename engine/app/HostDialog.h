#pragma once
#include <string>

namespace eng {

/// Asks the host whether to quit, with the caller's `title` and `message` and the buttons 确定
/// and 取消. Blocks until answered. On 确定 the director is told to end (the loop quits after
/// this frame; the caller has saved before asking) and true is returned. Headless: the request
/// is logged and answered 取消.
bool showExitConfirmation(const std::string& title, const std::string& message);

}  // namespace eng
