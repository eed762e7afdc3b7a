/*
 * Checks how a profile travels between a SettingsStore and the objects in memory: the User, the
 * RoleInfo and the shop list. Most tests put raw keys into the store, call load and look at the
 * objects; the save tests go the other way and read the file itself. Load also derives things that
 * are not stored as such, namely the starting coins, the list of owned props and a valid pet
 * choice. The chosen pet is kept statically in PetInfo as well, so the fixture resets it before
 * each test.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "engine/storage/SettingsStore.h"
#include "profile/ProfileStore.h"
#include "profile/User.h"
#include "tests/engine/StorageTestSupport.h"

namespace {
using testsupport::LogCapture;
using testsupport::TempDir;

// A profile, role record and shop list as GameGlobal holds them, over a store of our own.
class ProfileStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("settings.xml");
        store.open(path);
        PetInfo::setSelectPet(1);
    }

    void load() { ProfileStore::load(store, user, role, shopList); }
    // Puts raw integers straight into the store, which lets a test set up values that a normal
    // save might not produce, such as negative counts or far-off indices.
    void keys(std::initializer_list<std::pair<const char*, int>> ints) {
        for (const auto& [key, value] : ints) store.setIntegerForKey(key, value);
    }

    // Keys present in the store's file, read straight from disk.
    std::set<std::string> keysOnDisk() const {
        // The file is parsed anew instead of asking the store, which could answer from memory for
        // a key that was never written. The check is an EXPECT because ASSERT macros return
        // without a value and so cannot be used in a function that returns a set.
        tinyxml2::XMLDocument doc;
        EXPECT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS);
        std::set<std::string> found;
        for (auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
            found.insert(e->Attribute("key"));
        return found;
    }

    // Declared first so that it is destroyed last: the folder object outlives the store that has a
    // file in it.
    TempDir dir;
    std::string path;
    eng::SettingsStore store;
    User user;
    RoleInfo role;
    std::vector<ShopInfo> shopList = ShopInfo::createShopList();
};

// Four single keys, ten prop counts and fourteen pet levels make 28, or 29 with the gift flag. The
// numbered keys count from zero, so petLevel_0 belongs to pet 1.
std::set<std::string> savedKeys(bool withGiftFlag) {
    std::set<std::string> keys{"LsScore", "roleLevel", "goldenNumber", "selectedPet_id"};
    if (withGiftFlag) keys.insert("isGet_lb");
    for (int i = 0; i < 10; ++i) keys.insert("propNumber_" + std::to_string(i));
    for (int j = 0; j < 14; ++j) keys.insert("petLevel_" + std::to_string(j));
    return keys;
}

// With no keys stored, the player gets 2000 coins and the gift flag is set. No pet 1 to 13 is
// owned, so the choice falls to index 13, which is pet 14.
TEST_F(ProfileStoreFixture, FreshInstall) {
    load();
    EXPECT_EQ(user.goldenNumber, 2000);
    EXPECT_TRUE(user.isGet_lb);
    EXPECT_EQ(user.getLsSroce(), 0);
    EXPECT_EQ(role.getCurrentLevl(), 0);
    for (const auto& item : shopList) EXPECT_EQ(item.getNumber(), 0);
    EXPECT_TRUE(user.propList.empty());
    for (const auto& pet : user.petList) EXPECT_EQ(pet.getLevl(), 0);  // pet 14's level 1 is overwritten
    EXPECT_EQ(user.getSelect_Role(), 13);
    EXPECT_TRUE(user.petList[13].isLock());
    EXPECT_EQ(PetInfo::getSelectPet(), 14);
}

// Zero coins alone do not mark a new profile. Once the flag is stored, a player who spent
// everything stays at 0 and does not get the 2000 of a fresh install.
TEST_F(ProfileStoreFixture, GiftAlreadyTakenKeepsZeroCoins) {
    store.setBoolForKey("isGet_lb", true);
    keys({{"goldenNumber", 0}});
    load();
    EXPECT_EQ(user.goldenNumber, 0);
}

// The player's file after an XML pretty-printer or another tool went over it: every value on
// its own indented line, flags written 1 or TRUE, a score as 488906.0. Nothing of it is lost.
TEST_F(ProfileStoreFixture, AProfileRewrittenByAnotherToolKeepsEveryValue) {
    for (const char* giftFlag : {"1", "TRUE"}) {
        SCOPED_TRACE(giftFlag);
        const auto entry = [](const char* key, const char* value) {
            return std::string("  <entry key=\"") + key + "\">\n    " + value + "\n  </entry>\n";
        };
        dir.write("settings.xml", "<?xml version=\"1.0\"?>\n<settings>\n" + entry("goldenNumber", "12345") +
                                      entry("isGet_lb", giftFlag) + entry("LsScore", "488906.0") +
                                      entry("petLevel_4", "5") + entry("propNumber_2", "4") +
                                      entry("selectedPet_id", "4") + "</settings>\n");
        LogCapture log;
        store.open(path);
        // User and store are carried over from the first round, so the profile is reset and the
        // rewritten file opened again. Otherwise the second flag spelling could pass on values
        // left by the first.
        user.init();
        load();
        EXPECT_EQ(user.goldenNumber, 12345);
        EXPECT_EQ(user.getLsSroce(), 488906);
        EXPECT_EQ(user.petList[4].getLevl(), 5);
        EXPECT_EQ(shopList[2].getNumber(), 4);
        EXPECT_EQ(user.getSelect_Role(), 4);
        // The message is evaluated only when the check fails, so lines[0] is never read from an
        // empty list.
        EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    }
}

// Saved choices are indices 0 to 13 and getSelectPet is one higher. An index outside the list
// falls back to 13 and logs one line. A valid index falls back to 13 silently when every pet from
// 1 to 13 has level 0, as with the saved 4 in the third case.
TEST_F(ProfileStoreFixture, SelectedPet) {
    const struct {
        const char* what;
        int saved;
        int ownedPetIndex;  // -1: none of the first thirteen owned
        int expected;
        size_t logLines;
    } cases[] = {
        {"kept while some pet 1-13 is owned, even an unowned choice", 5, 2, 5, 0},
        {"kept when owned", 2, 2, 2, 0},
        {"no pet 1-13 owned", 4, -1, 13, 0},
        {"negative index", -1, 2, 13, 1},
        {"one past the list", 14, 2, 13, 1},
        {"far out", 99999, 2, 13, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        user.init();
        // All fourteen levels are written each time because the store keeps its values between
        // cases. The comparison gives 1 for the owned pet and 0 for the rest; an ownedPetIndex of
        // -1 matches none.
        for (int j = 0; j < 14; ++j) store.setIntegerForKey("petLevel_" + std::to_string(j), j == c.ownedPetIndex);
        keys({{"selectedPet_id", c.saved}});
        // Starts after the setup, so only lines logged by load are counted.
        LogCapture log;
        load();
        EXPECT_EQ(user.getSelect_Role(), c.expected);
        EXPECT_TRUE(user.petList[static_cast<size_t>(c.expected)].isLock());
        EXPECT_EQ(PetInfo::getSelectPet(), c.expected + 1);
        EXPECT_EQ(log.lines.size(), c.logLines);
    }
}

// The owned list holds the shop items with a count above zero, and load replaces it instead of
// adding to it: two loads still give two entries, not four. The number in a key is the position in
// the shop list, not the item's SID: propNumber_5 turns up as SID 2 and propNumber_9 as SID 5.
TEST_F(ProfileStoreFixture, OwnedPropsRebuiltOnEveryLoad) {
    keys({{"propNumber_5", 3}, {"propNumber_9", 1}, {"propNumber_2", -4}});
    load();
    load();  // back to the loading screen from a run
    ASSERT_EQ(user.propList.size(), 2u);
    EXPECT_EQ(user.propList[0].getSID(), 2);
    EXPECT_EQ(user.propList[0].getMoney(), 700);
    EXPECT_EQ(user.propList[0].getNumber(), 3);
    EXPECT_EQ(user.propList[1].getSID(), 5);
    // A negative saved count is kept as it is but owns nothing.
    EXPECT_EQ(shopList[2].getNumber(), -4);
}

TEST_F(ProfileStoreFixture, SaveWritesExactlyTheSavedKeys) {
    load();
    ASSERT_TRUE(ProfileStore::save(store, user, role, shopList, ProfileStore::SaveKind::Full));
    EXPECT_EQ(keysOnDisk(), savedKeys(true));
    // With the launch mark these are all thirty keys the game ever writes.
    ASSERT_TRUE(ProfileStore::markLaunched(store));
    auto all = savedKeys(true);
    all.insert("load");
    EXPECT_EQ(all.size(), 30u);
    EXPECT_EQ(keysOnDisk(), all);
}

// A Results save neither creates the gift flag nor overwrites it. In the second half the user
// object still says true while the store says false, and the stored value has to survive.
TEST_F(ProfileStoreFixture, ResultsSaveLeavesTheGiftFlagAlone) {
    load();  // a fresh profile: the flag is set in memory only
    ASSERT_TRUE(ProfileStore::save(store, user, role, shopList, ProfileStore::SaveKind::Results));
    EXPECT_EQ(keysOnDisk(), savedKeys(false));
    store.setBoolForKey("isGet_lb", false);
    ASSERT_TRUE(ProfileStore::save(store, user, role, shopList, ProfileStore::SaveKind::Results));
    // A second store has to get its answer from the file, not from what the first one holds in
    // memory.
    eng::SettingsStore reread;
    reread.open(path);
    EXPECT_FALSE(reread.getBoolForKey("isGet_lb"));
}

TEST_F(ProfileStoreFixture, FailedFlushIsReported) {
    // A regular file stands where the path needs a folder, so the write fails whatever rights the
    // user running the tests has.
    dir.write("blocker", "");
    store.open(dir.file("blocker/settings.xml"));
    LogCapture log;
    EXPECT_FALSE(ProfileStore::save(store, user, role, shopList, ProfileStore::SaveKind::Full));
    EXPECT_EQ(log.lines.size(), 1u);
}

// Saved by one process, loaded by another: only the file carries the profile across.
TEST_F(ProfileStoreFixture, SaveInOneProcessLoadInAnother) {
    // After the fork the child works on its own copy of memory, so nothing it sets can reach the
    // parent's objects except through the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::SettingsStore childStore;
        childStore.open(path);
        User saved;
        RoleInfo savedRole;
        std::vector<ShopInfo> savedShop = ShopInfo::createShopList();
        saved.goldenNumber = 1234;
        saved.isGet_lb = true;
        saved.setLsSroce(98765);
        saved.setSelect_Role(3);
        // Levels cycle through 0, 5 and 10. Index 3, the chosen pet, gets level 0, so the choice
        // survives only because other pets among the first thirteen are owned.
        for (size_t j = 0; j < saved.petList.size(); ++j) saved.petList[j].setLevl(static_cast<int>(j % 3) * 5);
        for (size_t i = 0; i < savedShop.size(); ++i) savedShop[i].setNumber(static_cast<int>(i) * 2);
        savedRole.setCurrentLevl(80);
        const bool ok = ProfileStore::save(childStore, saved, savedRole, savedShop, ProfileStore::SaveKind::Full);
        // _exit skips destructors and exit handlers. A normal return would let the child go on
        // through the test framework and destroy its copies of the fixture's objects.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first. A child
    // that crashed or failed to save ends the test here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    eng::SettingsStore reopened;
    reopened.open(path);
    ProfileStore::load(reopened, user, role, shopList);
    EXPECT_EQ(user.goldenNumber, 1234);
    EXPECT_TRUE(user.isGet_lb);
    EXPECT_EQ(user.getLsSroce(), 98765);
    EXPECT_EQ(user.getSelect_Role(), 3);
    EXPECT_EQ(PetInfo::getSelectPet(), 4);
    EXPECT_EQ(role.getCurrentLevl(), 80);
    for (size_t j = 0; j < user.petList.size(); ++j) EXPECT_EQ(user.petList[j].getLevl(), static_cast<int>(j % 3) * 5);
    for (size_t i = 0; i < shopList.size(); ++i) EXPECT_EQ(shopList[i].getNumber(), static_cast<int>(i) * 2);
    EXPECT_EQ(user.propList.size(), 9u);  // every item but the first has a count
}

}  // namespace
