#include "profile/PetInfo.h"

#include <cstdio>
#include <utility>

namespace {

struct PetRow {
    const char* name;
    const char* skill;
    const char* grade;  // badge image
    int rank;           // 4 = S .. 1 = C
    int skillBase;      // skill value at level 1
    float skillStep;    // per level above 1; negative = cooldown in seconds, else chance in percent
};

// Row = pet id - 1.
constexpr PetRow kPets[PetInfo::kPetCount] = {
    {"大头鱼", "让角色冲刺", "s.png", 4, 24, -0.5f},
    {"雪白白", "随机道具", "s.png", 4, 18, -0.5f},
    {"八爪娃", "护盾", "s.png", 4, 20, -0.5f},
    {"冰娃", "变大金币", "a.png", 3, 14, -1.0f},
    {"折翼", "磁铁", "a.png", 3, 18, -0.5f},
    {"毛毛", "制造浮桥", "a.png", 3, 14, -1.0f},
    {"UFO", "变大金币", "b.png", 2, 18, -1.0f},
    {"战斗瓢虫", "破坏障碍物", "b.png", 2, 15, -1.0f},
    {"派小星", "金币加成", "b.png", 2, 21, 2.0f},
    {"小桃", "几率无视障碍物", "b.png", 2, 16, -1.0f},
    {"黄金糕", "变大金币", "c.png", 1, 15, -1.0f},
    {"木桶鱼", "星星额外加分", "c.png", 1, 50, 1.5f},
    {"墨鱼头", "变大", "c.png", 1, 20, -1.0f},
    {"米大叔", "捡露金币", "c.png", 1, 18, -1.0f},
};

}  // namespace

PetInfo::PetInfo(std::string name, std::string jiNengName, int levl, bool lock)
    : name(std::move(name)), jiNengName(std::move(jiNengName)), levl(levl), lock(lock) {}

std::string PetInfo::getName() {
    if (hasKnownId()) name = kPets[petID - 1].name;
    return name;
}

std::string PetInfo::getJiNengName() {
    if (hasKnownId()) jiNengName = kPets[petID - 1].skill;
    return jiNengName;
}

std::string PetInfo::getpetGrade() {
    if (hasKnownId()) petGrade = kPets[petID - 1].grade;
    return petGrade;
}

int PetInfo::getXYD() {
    if (hasKnownId()) xyd = kPets[petID - 1].rank;
    return xyd;
}

float PetInfo::getCTime() {
    if (hasKnownId()) {
        const PetRow& row = kPets[petID - 1];
        cTime = static_cast<float>(row.skillBase) + static_cast<float>(levl - 1) * row.skillStep;
    }
    return cTime;
}

bool PetInfo::isChanceSkill() const {
    return hasKnownId() && kPets[petID - 1].skillStep >= 0.0f;
}

std::string PetInfo::getJNDesc() {
    const float value = getCTime();
    char text[64];
    if (isChanceSkill()) {
        std::snprintf(text, sizeof text, "%d%%几率", static_cast<int>(value));
    } else {
        std::snprintf(text, sizeof text, "冷却%.1f秒", static_cast<double>(value));
    }
    return text;
}
