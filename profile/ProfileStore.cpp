/*
 * Moves a player's progress between the key-value settings store and the objects the game works
 * on. Loading fills the user, the role and the shop list, replaces a selection that cannot be used
 * and gives a new player the starting coins. Saving writes the progress back under the same keys.
 * The mute setting, the learned controls and the launch mark have writers of their own, so they
 * can be stored without a progress save. Each writer ends in a flush and returns its result.
 */
#include "profile/ProfileStore.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "profile/User.h"

namespace {

// Pets 1..13 are the ones a player has to get; pet 14 is everybody's.
constexpr int kObtainablePets = PetInfo::kPetCount - 1;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// `pattern` must take exactly one int. Keys longer than 31 characters are cut, which could make
// two positions share a key.
std::string numberedKey(const char* pattern, int position) {
    char key[32];
    std::snprintf(key, sizeof key, pattern, position);
    return key;
}
#pragma GCC diagnostic pop

// Bounds both loading and saving: a shorter list is not read past its end, and entries beyond the
// shop size are not stored.
size_t shopEntries(const std::vector<ShopInfo>& shopList) {
    return std::min(shopList.size(), static_cast<size_t>(ShopInfo::kShopSize));
}

}  // namespace

void ProfileStore::load(const eng::SettingsStore& store, User& user, RoleInfo& role,
                        std::vector<ShopInfo>& shopList) {
    user.setLsSroce(store.getIntegerForKey(kLsScore));
    role.setCurrentLevl(store.getIntegerForKey(kRoleLevel));
    user.goldenNumber = store.getIntegerForKey(kGoldenNumber);
    user.isGet_lb = store.getBoolForKey(kIsGetLb);
    user.learnedControls = store.getIntegerForKey(kLearnedControls);

    // The selection indexes the pet list in the run and the menus, so it must name a pet.
    int selected = store.getIntegerForKey(kSelectedPetId);
    // Positions run 0 to 13, one below the pet ids; a saved 14 would already point past the last
    // pet.
    if (selected < 0 || selected >= PetInfo::kPetCount) {
        eng::log("ProfileStore: saved %s %d is not a pet position (0-%d); using %d", kSelectedPetId, selected,
                 PetInfo::kPetCount - 1, User::kDefaultPetIndex);
        selected = User::kDefaultPetIndex;
    }
    user.setSelect_Role(selected);

    // Cleared first, so loading again does not list props twice. Every shop item gets its saved
    // count, but only counts above zero enter this list.
    user.propList.clear();
    for (size_t i = 0; i < shopEntries(shopList); ++i) {
        ShopInfo& item = shopList[i];
        item.setNumber(store.getIntegerForKey(numberedKey(kPropNumber, static_cast<int>(i))));
        if (item.getNumber() > 0) user.propList.emplace_back(item.getSID(), item.getMoney(), item.getNumber());
    }

    const size_t pets = std::min(user.petList.size(), static_cast<size_t>(PetInfo::kPetCount));
    for (size_t j = 0; j < pets; ++j) {
        user.petList[j].setLevl(store.getIntegerForKey(numberedKey(kPetLevel, static_cast<int>(j))));
    }
    bool ownsObtainablePet = false;
    // Stops before position 13, so having pet 14 alone does not count as owning an obtainable pet.
    for (size_t j = 0; j < std::min(pets, static_cast<size_t>(kObtainablePets)); ++j) {
        if (user.petList[j].getLevl() > 0) ownsObtainablePet = true;
    }

    // Runs after the coins were read, since it replaces them.
    if (!user.isGet_lb) {
        // First load of a new player; the flag reaches the store with the next full save.
        user.goldenNumber = kStartingCoins;
        user.isGet_lb = true;
    }
    // Even a selection that passed the range check is replaced while pets 1 to 13 are all at level
    // 0. This needs the levels loaded above.
    if (!ownsObtainablePet) user.setSelect_Role(User::kDefaultPetIndex);

    // Read back from the user because the fallback above may have changed it. It is a list
    // position: 3 marks the fourth entry and is passed on as pet id 4.
    const int companion = user.getSelect_Role();
    if (static_cast<size_t>(companion) < user.petList.size()) user.petList[static_cast<size_t>(companion)].setLock(true);
    // The run times the companion's skill by this id, so it must follow the loaded choice.
    PetInfo::setSelectPet(companion + 1);
}

// Leaves out the learned controls, which saveLearnedControls writes.
bool ProfileStore::save(eng::SettingsStore& store, const User& user, const RoleInfo& role,
                        const std::vector<ShopInfo>& shopList, SaveKind kind) {
    store.setIntegerForKey(kRoleLevel, role.getCurrentLevl());
    for (size_t i = 0; i < shopEntries(shopList); ++i) {
        store.setIntegerForKey(numberedKey(kPropNumber, static_cast<int>(i)), shopList[i].getNumber());
    }
    const size_t pets = std::min(user.petList.size(), static_cast<size_t>(PetInfo::kPetCount));
    for (size_t j = 0; j < pets; ++j) {
        store.setIntegerForKey(numberedKey(kPetLevel, static_cast<int>(j)), user.petList[j].getLevl());
    }
    store.setIntegerForKey(kGoldenNumber, user.goldenNumber);
    store.setIntegerForKey(kLsScore, user.getLsSroce());
    // Other kinds leave the stored flag alone. While it is still false there, the next load sets
    // the coins to the starting amount again.
    if (kind == SaveKind::Full) store.setBoolForKey(kIsGetLb, user.isGet_lb);
    store.setIntegerForKey(kSelectedPetId, user.getSelect_Role());
    return store.flush();
}

bool ProfileStore::loadMuted(const eng::SettingsStore& store) { return store.getBoolForKey(kSoundMuted); }

bool ProfileStore::saveMuted(eng::SettingsStore& store, bool muted) {
    store.setBoolForKey(kSoundMuted, muted);
    return store.flush();
}

bool ProfileStore::saveLearnedControls(eng::SettingsStore& store, const User& user) {
    store.setIntegerForKey(kLearnedControls, user.learnedControls);
    return store.flush();
}

// Uses the shared store; the overload below does the work on whichever store it is given.
bool ProfileStore::markLaunched() {
    return markLaunched(eng::SettingsStore::getInstance());
}

bool ProfileStore::markLaunched(eng::SettingsStore& store) {
    store.setBoolForKey(kLoad, true);
    return store.flush();
}
