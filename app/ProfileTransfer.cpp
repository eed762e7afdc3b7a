/*
 * Moves the whole settings store out to the platform's transfer and back in. Export saves the
 * shared profile first and hands over the store's document. Import parses the document, checks
 * each key and value against the kind of data that key holds, replaces the store in one call and
 * only then has the game read it again. A refusal at any step before the replacement leaves the
 * store as it was, and the caller hears of it through the callback.
 */
#include "app/ProfileTransfer.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/GameGlobal.h"
#include "app/Language.h"
#include "app/MuteSwitch.h"
#include "app/PlayerOptions.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SettingsStore.h"
#include "profile/PetInfo.h"
#include "profile/ProfileStore.h"
#include "profile/ShopInfo.h"

namespace ProfileTransfer {
namespace {
constexpr const char* kOwnPrefix = "runner.";
constexpr size_t kMostOwnValue = 1024;  // characters of one of our own values
constexpr int kMostCount = 1000000000;  // coins, scores and counts stay far below it

enum class Kind { Count, Flag, Language, Fit, Volume, Pet, Text };

// Takes digits only, so signs, spaces and fractions are refused. The limit of 10 characters keeps
// std::stoll from overflowing: "9999999999" still parses and is then refused as above kMostCount,
// while "1000000000" passes and fits an int.
std::optional<int> plainInteger(const std::string& text) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const long long v = std::stoll(text);
    if (v > kMostCount) return std::nullopt;
    return static_cast<int>(v);
}

/// What a key of the profile holds; nullopt for a key the game does not keep.
std::optional<Kind> kindOf(const std::string& key) {
    // A key added to the profile must be listed here too, or an exported profile that contains it
    // is refused on import, unless the key starts with kOwnPrefix.
    static const std::map<std::string, Kind> fixed = {
        {ProfileStore::kLsScore, Kind::Count},        {ProfileStore::kRoleLevel, Kind::Count},
        {ProfileStore::kGoldenNumber, Kind::Count},   {ProfileStore::kIsGetLb, Kind::Flag},
        {ProfileStore::kSelectedPetId, Kind::Pet},    {ProfileStore::kLoad, Kind::Flag},
        {ProfileStore::kSoundMuted, Kind::Flag},      {ProfileStore::kLearnedControls, Kind::Count},
        {Language::kSettingKey, Kind::Language},      {PlayerOptions::kFit, Kind::Fit},
        {PlayerOptions::kMusicVolume, Kind::Volume},  {PlayerOptions::kEffectsVolume, Kind::Volume},
        {PlayerOptions::kVibration, Kind::Flag},      {PlayerOptions::kReducedMotion, Kind::Flag},
        {PlayerOptions::kFullscreen, Kind::Flag},     {PlayerOptions::kKeyBindings, Kind::Text},
    };
    if (auto it = fixed.find(key); it != fixed.end()) return it->second;
    char name[32];
    for (int i = 0; i < ShopInfo::kShopSize; ++i) {
        // The numbered keys are built from the store's own patterns and compared whole, so an
        // index outside the shop or pet range matches nothing.
        std::snprintf(name, sizeof name, ProfileStore::kPropNumber, i);
        if (key == name) return Kind::Count;
    }
    for (int i = 0; i < PetInfo::kPetCount; ++i) {
        std::snprintf(name, sizeof name, ProfileStore::kPetLevel, i);
        if (key == name) return Kind::Count;
    }
    // A key of ours from a later version: kept as words.
    if (key.rfind(kOwnPrefix, 0) == 0 && key.size() > std::char_traits<char>::length(kOwnPrefix)) return Kind::Text;
    return std::nullopt;
}

// Judges the text form of a value, as the document delivers it, before anything is converted or
// stored.
bool holds(Kind kind, const std::string& value) {
    switch (kind) {
        case Kind::Count: return plainInteger(value).has_value();
        case Kind::Flag: return value == "true" || value == "false";
        case Kind::Language: return Language::isKnown(value);
        case Kind::Fit: return PlayerOptions::fitNamed(value).has_value();
        // Text that is no plain integer becomes 101 here, just past the limit, so one comparison
        // refuses both "abc" and "101".
        case Kind::Volume: return plainInteger(value).value_or(PlayerOptions::kFullVolume + 1) <= PlayerOptions::kFullVolume;
        // The same device: unreadable text becomes kPetCount, the first id that is out of range.
        case Kind::Pet: return plainInteger(value).value_or(PetInfo::kPetCount) < PetInfo::kPetCount;
        case Kind::Text:
            // Refuses control characters such as line breaks. Without the cast, bytes of UTF-8
            // letters could be negative where char is signed and would be refused as well.
            return value.size() <= kMostOwnValue &&
                   std::none_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    }
    return false;
}

/// The game reads everything the profile decides again, as a new start would.
void readAgain() {
    // Must run after the store has been replaced, since each step below takes its values from
    // there. No language is passed as a demand, so the choice rests on the store and the
    // environment.
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    GameGlobal::getInstance()->loadProfile();
    MuteSwitch::applySaved();
    PlayerOptions::install();
    Language::apply(Language::choose(std::nullopt, store, Language::fromEnvironment()));
}
}  // namespace

bool isAvailable() { return eng::Platform::profileTransfer() != nullptr; }

// Stops at the first fault in key order, so the message names one key even when several are wrong.
// The value is cut to 40 bytes to keep the log line short.
std::string whyNotAProfile(const std::map<std::string, std::string>& values) {
    if (values.empty()) return "it holds nothing";
    for (const auto& [key, value] : values) {
        const std::optional<Kind> kind = kindOf(key);
        if (!kind) return "\"" + key + "\" is not a key of the game's";
        if (!holds(*kind, value)) return "\"" + key + "\" cannot hold \"" + value.substr(0, 40) + "\"";
    }
    return "";
}

// Without a transfer, `done` is called before this function returns, so callers must be ready for
// it at once.
void exportProfile(std::function<void(bool ok, const std::string& where)> done) {
    eng::ProfileTransfer* transfer = eng::Platform::profileTransfer();
    if (!transfer) {
        done(false, "");
        return;
    }
    // What is on screen is what goes: the shared profile is written first.
    GameGlobal::getInstance()->saveProfile();
    transfer->exportDocument(eng::SettingsStore::getInstance().document(), std::move(done));
}

void importProfile(std::function<void(bool ok)> done) {
    eng::ProfileTransfer* transfer = eng::Platform::profileTransfer();
    if (!transfer) {
        done(false);
        return;
    }
    // The callback takes ownership of `done`, so it stays valid if the platform answers after
    // importProfile() has returned.
    transfer->importDocument([done = std::move(done)](bool ok, const std::string& document) {
        if (!ok) {
            done(false);
            return;
        }
        std::map<std::string, std::string> values;
        std::string why;
        // The order matters: the values are checked only once the document could be read, and
        // `why` holds the reason from whichever step failed.
        if (!eng::SettingsStore::readDocument(document, values, why) || !(why = whyNotAProfile(values)).empty()) {
            eng::log("ProfileTransfer: the profile offered is not taken: %s; the profile is unchanged", why.c_str());
            done(false);
            return;
        }
        std::string keptAs;
        if (!eng::SettingsStore::getInstance().replaceAll(values, keptAs)) {
            done(false);
            return;
        }
        if (!keptAs.empty()) eng::log("ProfileTransfer: the profile before the import is kept as %s", keptAs.c_str());
        // Comes before done(true), so the caller already finds the new options and language in
        // force.
        readAgain();
        done(true);
    });
}

}  // namespace ProfileTransfer
