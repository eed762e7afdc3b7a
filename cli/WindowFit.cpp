#include "cli/WindowFit.h"

#include "engine/storage/SettingsStore.h"

namespace WindowFit {

std::optional<eng::FitMode> parse(const std::string& word) { return PlayerOptions::fitNamed(word); }

eng::FitMode choose(std::optional<eng::FitMode> requested, const eng::SettingsStore& store) {
    if (requested) return *requested;  // for this session; the kept choice stays
    return parse(store.getStringForKey(kSettingKey)).value_or(eng::FitMode::Exact);
}

}  // namespace WindowFit
