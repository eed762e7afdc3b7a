#pragma once
#include <optional>
#include <string>

#include "app/PlayerOptions.h"
#include "engine/app/ScreenFit.h"

namespace eng {
class SettingsStore;
}

/// How the window fits the picture: the game's exact fit unless the player asked for
/// letterboxing, on the command line for one session or on the options screen for good.
namespace WindowFit {

/// Where the choice is remembered: a key of our own beside the profile's keys.
inline constexpr const char* kSettingKey = PlayerOptions::kFit;

/// "exact" or "letterbox" as a mode; nullopt for any other word.
std::optional<eng::FitMode> parse(const std::string& word);

/// `requested` when given (`store` is left as it is), else the kept mode, else exact fit. A kept
/// word the game does not know is left alone and gives exact fit.
eng::FitMode choose(std::optional<eng::FitMode> requested, const eng::SettingsStore& store);

}  // namespace WindowFit
