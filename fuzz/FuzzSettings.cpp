// The settings file: opened as the player's store, then read into a profile as the loading
// screen does (pet choice, levels, counts and coins come straight from it).
#include <filesystem>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "fuzz/FuzzWorkspace.h"
#include "profile/ProfileStore.h"
#include "profile/RoleInfo.h"
#include "profile/ShopInfo.h"
#include "profile/User.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::get();
    const std::string folder = workspace.path("settings");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);  // unreadable files are kept aside: clear them
    std::filesystem::create_directories(folder, ignored);
    workspace.write("settings/settings.xml", data, size);
    {
        eng::SettingsStore store;
        store.open(folder + "/settings.xml");
        User user;
        RoleInfo role;
        std::vector<ShopInfo> shopList = ShopInfo::createShopList();
        ProfileStore::load(store, user, role, shopList);
    }
    workspace.settle();
    return 0;
}
