#pragma once
#include <vector>

#include "profile/RoleInfo.h"
#include "profile/ShopInfo.h"

namespace eng {
class SettingsStore;
}
class User;

/// The one place that reads and writes the player's saved keys. Screens go through
/// GameGlobal::loadProfile and saveProfile, which hand over the shared profile; tests pass
/// their own store.
class ProfileStore final {
public:
    // The saved keys; the two numbered families take a position (%d).
    static constexpr const char* kLsScore = "LsScore";
    static constexpr const char* kRoleLevel = "roleLevel";
    static constexpr const char* kGoldenNumber = "goldenNumber";
    static constexpr const char* kIsGetLb = "isGet_lb";
    static constexpr const char* kSelectedPetId = "selectedPet_id";
    static constexpr const char* kPropNumber = "propNumber_%d";  // 0..9, shop-list position
    static constexpr const char* kPetLevel = "petLevel_%d";      // 0..13, pet-list position
    static constexpr const char* kLoad = "load";
    /// The player's mute; our own key, apart from the game's saved keys above (none has a dot).
    static constexpr const char* kSoundMuted = "runner.soundMuted";
    /// Which controls the player has used; our own key as well.
    static constexpr const char* kLearnedControls = "runner.learnedControls";

    /// Coins a new player starts with.
    static constexpr int kStartingCoins = 2000;

    enum class SaveKind {
        Full,     // main menu and run: every key
        Results,  // results screen: every key except the gift-received flag
    };

    /// Reads the saved keys into the profile, role record and shop list.
    static void load(const eng::SettingsStore& store, User& user, RoleInfo& role, std::vector<ShopInfo>& shopList);

    /// Writes the saved keys and flushes; false (logged) when the flush failed.
    static bool save(eng::SettingsStore& store, const User& user, const RoleInfo& role,
                     const std::vector<ShopInfo>& shopList, SaveKind kind);

    /// The saved mute (false when never saved), and saving it at once; false (logged) when the
    /// flush failed.
    static bool loadMuted(const eng::SettingsStore& store);
    static bool saveMuted(eng::SettingsStore& store, bool muted);

    /// Writes only the controls the player has learned and flushes, so a prompt once stopped
    /// stays stopped whatever happens to the run; false (logged) when the flush failed.
    static bool saveLearnedControls(eng::SettingsStore& store, const User& user);

    /// Records that the application has been launched ("load" = true) and flushes.
    static bool markLaunched();
    static bool markLaunched(eng::SettingsStore& store);
};
