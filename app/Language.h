#pragma once
#include <optional>
#include <string>

namespace eng {
class SettingsStore;
}

/// The language the player sees. The game's own, Chinese, is the asset tree itself; each other
/// language is an overlay folder of the tree named by its code, holding the images and the text
/// table that differ in it. Choosing one only points the file service at that folder, so no
/// screen asks which language is on.
namespace Language {

inline constexpr const char* kDefault = "zh";
/// Where the choice is remembered: a key of our own beside the profile's keys.
inline constexpr const char* kSettingKey = "runner.language";

/// True for the codes the game carries: "zh" and "en".
bool isKnown(const std::string& code);

/// The language to use: `requested` when given (for the session: `store` is left as it is),
/// else the one the player chose on the options screen, else `system` (so the game follows the
/// system until the player chooses), else the default. A remembered code the game does not carry (a file from a
/// later version, an edit) falls back to the default and is left in the store.
std::string choose(const std::optional<std::string>& requested, eng::SettingsStore& store,
                   const std::optional<std::string>& system = std::nullopt);

/// The language a POSIX locale asks for, given the values of LC_ALL, LC_MESSAGES and LANG
/// (nullptr or "" for unset), the first set one deciding: Chinese for "zh…", English for every
/// other language and for "C"/"POSIX"; nothing when none is set.
std::optional<std::string> fromLocale(const char* lcAll, const char* lcMessages, const char* lang);
/// fromLocale over this process's environment.
std::optional<std::string> fromEnvironment();

/// Remembers the player's own choice (the options screen) and flushes; false when the flush
/// failed or the code is not one the game carries.
bool remember(const std::string& code, eng::SettingsStore& store);

/// Makes the file service find `code`'s overlay first (none for the default).
void apply(const std::string& code);
/// The language shown now: the file service's overlay, the default without one.
std::string current();

}  // namespace Language
