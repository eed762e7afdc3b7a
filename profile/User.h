#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "profile/PetInfo.h"
#include "profile/RoleInfo.h"
#include "profile/ShopInfo.h"
#include "profile/TaskInfo.h"

/// The player's profile. One per process, owned by GameGlobal. Saved and loaded only by
/// ProfileStore; the role level and the shop counts it saves live in GameGlobal.
class User : public eng::Ref {
public:
    /// Index of the pet every profile owns (id 14); the fallback for a selection out of range.
    static constexpr int kDefaultPetIndex = PetInfo::kPetCount - 1;
    static constexpr int kBackpackSlots = 3;

    User();
    ~User() override = default;

    // Accessor pairs; most fields are unused by the game but kept with the profile.
    virtual int getIcon() const { return icon; }
    virtual void setIcon(int v) { icon = v; }
    virtual int getRole() const { return role; }
    virtual void setRole(int v) { role = v; }
    virtual int getPet() const { return pet; }
    virtual void setPet(int v) { pet = v; }
    virtual std::string getNick() const { return nick; }
    virtual void setNick(const std::string& v) { nick = v; }
    virtual std::string getSkey() const { return skey; }
    virtual void setSkey(const std::string& v) { skey = v; }
    virtual std::string getUserName() const { return userName; }
    virtual void setUserName(const std::string& v) { userName = v; }
    virtual std::string getPassword() const { return password; }
    virtual void setPassword(const std::string& v) { password = v; }
    virtual int getUid() const { return uid; }
    virtual void setUid(int v) { uid = v; }
    virtual int getRoleLv() const { return roleLv; }
    virtual void setRoleLv(int v) { roleLv = v; }
    virtual int getPetLv() const { return petLv; }
    virtual void setPetLv(int v) { petLv = v; }
    virtual int getSex() const { return sex; }
    virtual void setSex(int v) { sex = v; }
    virtual int getCoin() const { return coin; }
    virtual void setCoin(int v) { coin = v; }
    virtual int getMoney() const { return money; }
    virtual void setMoney(int v) { money = v; }
    virtual int getAnnounce() const { return announce; }
    virtual void setAnnounce(int v) { announce = v; }
    virtual int getMeat() const { return meat; }
    virtual void setMeat(int v) { meat = v; }
    virtual int getNow_use_role() const { return now_use_role; }
    virtual void setNow_use_role(int v) { now_use_role = v; }
    virtual int getNow_use_pet() const { return now_use_pet; }
    virtual void setNow_use_pet(int v) { now_use_pet = v; }
    /// Best score ever (saved as "LsScore").
    virtual int getLsSroce() const { return lsSroce; }
    virtual void setLsSroce(int v) { lsSroce = v; }
    /// Score of the last run.
    virtual int getCurrentSroce() const { return currentSroce; }
    virtual void setCurrentSroce(int v) { currentSroce = v; }
    /// Distance of the current run.
    virtual int getCurrentLuli() const { return currentLuli; }
    virtual void setCurrentLuli(int v) { currentLuli = v; }
    virtual int getXingCount() const { return xingCount; }
    virtual void setXingCount(int v) { xingCount = v; }
    virtual int getZongLuli() const { return zongLuli; }
    virtual void setZongLuli(int v) { zongLuli = v; }
    virtual bool getisWin() const { return isWin; }
    virtual void setisWin(bool v) { isWin = v; }
    virtual int getXingGK() const { return xingGK; }
    virtual void setXingGK(int v) { xingGK = v; }
    virtual int getPrizeGkCoin() const { return prizeGkCoin; }
    virtual void setPrizeGkCoin(int v) { prizeGkCoin = v; }
    virtual int getRank_Prize() const { return rank_Prize; }
    virtual void setRank_Prize(int v) { rank_Prize = v; }
    /// Position in the pet list of the companion pet (saved as "selectedPet_id").
    virtual int getSelect_Role() const { return select_Role; }
    virtual void setSelect_Role(int v) { select_Role = v; }

    /// Resets every field to a new player's values (coins 100000 until the first load).
    void init();
    /// The record of the pet with id i + 1, wherever sorting put it. An i outside 0..13 logs
    /// one line and gives the default pet's record. Valid until the pet list changes.
    PetInfo& getPetInfo(int i);
    /// Position in the pet list of the pet with id i + 1 (same fallback as getPetInfo).
    int getIndex(int i) const;
    /// Sorts the pet list (in-use first, then by grade rank) and rebuilds the index table.
    void sortPet();
    /// Ordering of sortPet: a before b when a is in use and b is not, or when both agree on
    /// that and a's grade rank is higher.
    static bool compPet(PetInfo a, PetInfo b);

    // Task reports of a run; counts are truncated to integers and go to every task record.
    void clearSingleTask();
    void setPropsTask(float n);
    void setBocaiTask(float n);
    void setShuiTongTask(float n);
    void setJumpTask(float n);
    void setXiangjiaoTask(float n);
    void setJinBiTask(float n);
    void setSprintTask(float n);
    void setKill_monsterTask(float n);

    /// The player's coins (saved as "goldenNumber").
    int goldenNumber = 0;
    /// True once the starting coins have been granted (saved as "isGet_lb").
    bool isGet_lb = false;
    /// The movement controls, as bits of the set of controls the player has used at least once.
    enum LearnedControl { kLearnedJump = 1, kLearnedDoubleJump = 2, kLearnedFly = 4 };
    /// Controls the player has used at least once; the run stops prompting for each of them
    /// (saved as "runner.learnedControls").
    int learnedControls = 0;
    /// Role records; the run reads the one at RoleInfo::getCurrentRole().
    std::vector<RoleInfo> roleList;
    /// The playing role's stamina attribute (percent more stamina regained); 0 without a record.
    int getRoleStaminaBonus() const {
        const auto role = static_cast<size_t>(RoleInfo::getCurrentRole());
        return role < roleList.size() ? roleList[role].getCnl() : 0;
    }
    /// The fourteen pets, created in id order (position = id - 1 until sortPet runs).
    std::vector<PetInfo> petList;
    /// Entry i = position in petList of the pet with id i + 1.
    std::array<int, PetInfo::kPetCount> petIndex{};
    /// Copies of the shop items the player owns (count > 0); rebuilt by every load.
    std::vector<ShopInfo> propList;
    /// The three backpack slots; an empty slot has item id ShopInfo::kEmptySlot.
    std::vector<ShopInfo> beibaoList;
    /// Task counters; not saved.
    std::vector<TaskInfo> taskList;

private:
    int clampedPetId(int i) const;

    int icon = 1;
    int role = 1;
    int pet = 1;
    std::string nick;
    std::string skey;
    std::string userName;
    std::string password;
    int uid = -11;
    int roleLv = 1;
    int petLv = 1;
    int sex = -1;
    int coin = -1;
    int money = -1;
    int announce = -1;
    int meat = 0;
    int now_use_role = 0;
    int now_use_pet = 0;
    int lsSroce = 0;
    int currentSroce = 0;
    int currentLuli = 0;
    int xingCount = 0;
    int zongLuli = 0;
    bool isWin = false;
    int xingGK = 0;
    int prizeGkCoin = 0;
    int rank_Prize = -1;
    int select_Role = 0;
};
