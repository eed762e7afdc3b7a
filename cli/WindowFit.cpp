#include "cli/WindowFit.h"

#include "engine/storage/RememberedChoice.h"

namespace WindowFit {

std::optional<eng::FitMode> parse(const std::string& word) { return PlayerOptions::fitNamed(word); }

eng::FitMode choose(std::optional<eng::FitMode> requested, eng::SettingsStore& store) {
    std::optional<std::string> word;
    if (requested) word = PlayerOptions::fitName(*requested);
    return parse(eng::rememberChoice(store, kSettingKey, word)).value_or(eng::FitMode::Exact);
}

}  // namespace WindowFit
