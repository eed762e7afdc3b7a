#pragma once
#include <optional>
#include <string>

namespace eng {

class SettingsStore;

/// A choice the command line makes and the settings store keeps for the next start under
/// `key`: `requested` when given (stored and flushed when it differs from what is kept), else
/// what is kept ("" when nothing is).
std::string rememberChoice(SettingsStore& store, const std::string& key, const std::optional<std::string>& requested);

}  // namespace eng
