/*
 * Converts between fit modes and their stored words. A requested mode is turned into its word
 * first, so new and remembered choices both go through parse and share one fallback.
 */
#include "cli/WindowFit.h"

#include "engine/storage/RememberedChoice.h"

namespace WindowFit {
namespace {
constexpr const char* kExact = "exact";
constexpr const char* kLetterbox = "letterbox";
}  // namespace

std::optional<eng::FitMode> parse(const std::string& word) {
    if (word == kExact) return eng::FitMode::Exact;
    if (word == kLetterbox) return eng::FitMode::Letterbox;
    return std::nullopt;
}

eng::FitMode choose(std::optional<eng::FitMode> requested, eng::SettingsStore& store) {
    std::optional<std::string> word;
    if (requested) word = *requested == eng::FitMode::Letterbox ? kLetterbox : kExact;
    return parse(eng::rememberChoice(store, kSettingKey, word)).value_or(eng::FitMode::Exact);
}

}  // namespace WindowFit
