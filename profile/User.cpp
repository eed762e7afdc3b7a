/*
 * Builds a new player's profile and keeps its pet lookup and task counters in step. Pets are found
 * by id through petIndex, which init fills in creation order and sortPet rebuilds after reordering
 * petList; code that reorders the list any other way must rebuild the table too. Run reports go to
 * every task record, and each record decides by its kind whether the count concerns it.
 */
#include "profile/User.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace {
constexpr int kNewPlayerCoins = 100000;  // replaced by the first load
constexpr const char* kDefaultNick = "player";
constexpr const char* kPlaceholderPetName = "阿呆";
constexpr const char* kPlaceholderSkillName = "星星额外加分";
}  // namespace

User::User() {
    init();
}

void User::init() {
    goldenNumber = kNewPlayerCoins;
    isGet_lb = false;
    learnedControls = 0;

    icon = 1;
    role = 1;
    pet = 1;
    nick = kDefaultNick;
    skey.clear();
    userName.clear();
    password.clear();
    uid = -11;
    roleLv = 1;
    petLv = 1;
    sex = -1;
    coin = -1;
    money = -1;
    announce = -1;
    now_use_role = 0;
    now_use_pet = 0;
    lsSroce = 0;
    currentSroce = 0;
    xingCount = 0;
    zongLuli = 0;
    xingGK = 0;
    prizeGkCoin = 0;

    taskList.clear();
    propList.clear();
    beibaoList.clear();
    roleList.assign(1, RoleInfo());

    petList.clear();
    for (int id = 1; id <= PetInfo::kPetCount; ++id) {
        // Only the last pet starts owned.
        PetInfo info(kPlaceholderPetName, kPlaceholderSkillName, id == PetInfo::kPetCount ? 1 : 0, false);
        info.setPetID(id);
        petList.push_back(info);
    }
    // The pets were just added in id order, so id i + 1 sits at position i.
    for (int i = 0; i < PetInfo::kPetCount; ++i) petIndex[static_cast<size_t>(i)] = i;
    for (int slot = 0; slot < kBackpackSlots; ++slot) beibaoList.emplace_back(ShopInfo::kEmptySlot, true, false, -1);

    select_Role = 0;
    rank_Prize = -1;
    isWin = false;
}

int User::clampedPetId(int i) const {
    // i is the id less one: 13 passes as pet 14, while -1 or 14 falls back to index 13, which
    // keeps the petIndex lookup in bounds.
    if (i >= 0 && i < PetInfo::kPetCount) return i;
    eng::log("User: pet %d is not one of the %d pets; using pet %d", i + 1, PetInfo::kPetCount,
             kDefaultPetIndex + 1);
    return kDefaultPetIndex;
}

PetInfo& User::getPetInfo(int i) {
    return petList[static_cast<size_t>(petIndex[static_cast<size_t>(clampedPetId(i))])];
}

int User::getIndex(int i) const {
    return petIndex[static_cast<size_t>(clampedPetId(i))];
}

bool User::compPet(PetInfo a, PetInfo b) {
    if (a.isLock() != b.isLock()) return a.isLock();
    return a.getXYD() > b.getXYD();
}

void User::sortPet() {
    // Pets that tie in compPet keep their earlier relative order.
    std::stable_sort(petList.begin(), petList.end(), compPet);
    // If pet 14 moves to the front, petIndex[13] becomes 0 and getPetInfo(13) still finds it.
    for (size_t p = 0; p < petList.size(); ++p) {
        const int id = petList[p].getPetId();
        if (id >= 1 && id <= PetInfo::kPetCount) petIndex[static_cast<size_t>(id - 1)] = static_cast<int>(p);
    }
}

void User::clearSingleTask() {
    // A props task adds even when it is single-run, so without this reset it would carry the
    // previous run's total into the next.
    for (auto& task : taskList) task.clearSingleTask();
}

void User::setPropsTask(float n) {
    for (auto& task : taskList) task.setPropNumber(static_cast<int>(n));
}

void User::setBocaiTask(float n) {
    for (auto& task : taskList) {
        // A record has one kind, so at most one of these two calls changes it; a report of 3 here
        // and 2 through setShuiTongTask leaves a props task 5 higher.
        task.setBoCai(static_cast<int>(n));
        task.setPropNumber(static_cast<int>(n));
    }
}

void User::setShuiTongTask(float n) {
    for (auto& task : taskList) {
        task.setShuiTong(static_cast<int>(n));
        task.setPropNumber(static_cast<int>(n));
    }
}

void User::setJumpTask(float n) {
    for (auto& task : taskList) task.setJump(static_cast<int>(n));
}

void User::setXiangjiaoTask(float n) {
    for (auto& task : taskList) {
        task.setXiangjiao(static_cast<int>(n));
        task.setPropNumber(static_cast<int>(n));
    }
}

void User::setJinBiTask(float n) {
    for (auto& task : taskList) task.setJinBi(static_cast<int>(n));
}

void User::setSprintTask(float n) {
    for (auto& task : taskList) {
        task.setSprint(static_cast<int>(n));
        task.setPropNumber(static_cast<int>(n));
    }
}

void User::setKill_monsterTask(float n) {
    for (auto& task : taskList) task.setKill_monster(static_cast<int>(n));
}
