#pragma once
#include <optional>
#include <string>

#include "app/PlayerOptions.h"
#include "engine/app/ScreenFit.h"

namespace eng {
class SettingsStore;
}

/// How the window fits the picture: the game's exact fit unless the player asked for
/// letterboxing, which is remembered beside the profile for the next start.
namespace WindowFit {

/// Where the choice is remembered: a key of our own beside the profile's keys.
inline constexpr const char* kSettingKey = PlayerOptions::kFit;

/// "exact" or "letterbox" as a mode; nullopt for any other word.
std::optional<eng::FitMode> parse(const std::string& word);

/// `requested` when given (and then remembered in `store`, flushed), else the remembered mode,
/// else exact fit. A remembered word the game does not know is left alone and gives exact fit.
eng::FitMode choose(std::optional<eng::FitMode> requested, eng::SettingsStore& store);

}  // namespace WindowFit
