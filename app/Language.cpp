#include "app/Language.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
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

std::string choose(const std::optional<std::string>& requested, eng::SettingsStore& store,
                   const std::optional<std::string>& system) {
    if (requested && isKnown(*requested)) return *requested;  // for this session; the kept choice stays
    const std::string remembered = store.getStringForKey(kSettingKey);
    if (remembered.empty()) return system && isKnown(*system) ? *system : kDefault;
    if (isKnown(remembered)) return remembered;
    eng::log("Language: remembered language \"%s\" is not one the game carries; using %s", remembered.c_str(),
             kDefault);
    return kDefault;
}

std::optional<std::string> fromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (!value || !*value) continue;
        // "zh_CN.UTF-8", "zh_TW", "zh@pinyin": the language is what comes before the rest.
        const std::string locale(value);
        const std::string language = locale.substr(0, locale.find_first_of("_.@"));
        return language == "zh" ? std::string("zh") : std::string("en");
    }
    return std::nullopt;
}

std::optional<std::string> fromEnvironment() {
    return fromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

bool remember(const std::string& code, eng::SettingsStore& store) {
    if (!isKnown(code)) return false;
    store.setStringForKey(kSettingKey, code);
    return store.flush();
}

std::string current() {
    // The file service's overlay is the language shown: whoever set it, this is what is read.
    const std::vector<std::string>& overlays = eng::FileUtils::getInstance().getOverlays();
    return overlays.empty() ? kDefault : overlays.front();
}

void apply(const std::string& code) {
    if (code == kDefault) eng::FileUtils::getInstance().setOverlays({});
    else eng::FileUtils::getInstance().setOverlays({code});
}

}  // namespace Language
