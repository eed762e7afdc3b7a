/*
 * Picks the language code at start and turns it into a search setting of the file service.
 * choose() settles on a code the game carries, and apply() then takes that code as it is, without
 * checking it again.
 */
#include "app/Language.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/RememberedChoice.h"
#include "engine/storage/SettingsStore.h"

namespace Language {
namespace {
// The default first; every other code names its overlay folder below the asset root.
constexpr const char* kCodes[] = {kDefault, "en"};
}  // namespace

bool isKnown(const std::string& code) {
    // Compares text, not pointers, because code is a std::string; the match is exact, so "EN" is
    // unknown.
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

std::string choose(const std::optional<std::string>& requested, eng::SettingsStore& store) {
    const std::string remembered = eng::rememberChoice(store, kSettingKey, requested);
    if (remembered.empty()) return kDefault;
    // The check comes after the store lookup, so it covers a requested code too: asking for "fr"
    // yields "zh".
    if (isKnown(remembered)) return remembered;
    eng::log("Language: remembered language \"%s\" is not one the game carries; using %s", remembered.c_str(),
             kDefault);
    return kDefault;
}

void apply(const std::string& code) {
    if (code == kDefault) eng::FileUtils::getInstance().setOverlays({});
    else eng::FileUtils::getInstance().setOverlays({code});
}

}  // namespace Language
