/*
 * Answers what a pet is called, how it ranks and how strong its skill is, from a constant table
 * and the text table. With a known id, a getter first overwrites the stored field with the table's
 * value and then returns it, so text set by hand shows only while the id is unknown. The skill
 * description builds on the computed skill value and on whether the step is negative.
 */
#include "profile/PetInfo.h"

#include <cstdio>
#include <utility>

#include "engine/storage/TextTable.h"

namespace {

struct PetRow {
    const char* grade;  // badge image
    int rank;           // 4 = S .. 1 = C
    int skillBase;      // skill value at level 1
    float skillStep;    // per level above 1; negative = cooldown in seconds, else chance in percent
};

// Row = pet id - 1. The names are in the text table under "pet.<id>.name" and "pet.<id>.skill".
constexpr PetRow kPets[PetInfo::kPetCount] = {
    {"s.png", 4, 24, -0.5f}, {"s.png", 4, 18, -0.5f}, {"s.png", 4, 20, -0.5f}, {"a.png", 3, 14, -1.0f},
    {"a.png", 3, 18, -0.5f}, {"a.png", 3, 14, -1.0f}, {"b.png", 2, 18, -1.0f}, {"b.png", 2, 15, -1.0f},
    {"b.png", 2, 21, 2.0f},  {"b.png", 2, 16, -1.0f}, {"c.png", 1, 15, -1.0f}, {"c.png", 1, 50, 1.5f},
    {"c.png", 1, 20, -1.0f}, {"c.png", 1, 18, -1.0f},
};

std::string petText(int id, const char* what) {
    return eng::text("pet." + std::to_string(id) + "." + what);
}

}  // namespace

PetInfo::PetInfo(std::string name, std::string jiNengName, int levl, bool lock)
    : name(std::move(name)), jiNengName(std::move(jiNengName)), levl(levl), lock(lock) {}

std::string PetInfo::getName() {
    if (hasKnownId()) name = petText(petID, "name");
    return name;
}

std::string PetInfo::getJiNengName() {
    if (hasKnownId()) jiNengName = petText(petID, "skill");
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
        // Pet 1 goes from 24 s at level 1 to 24 + 9 * -0.5 = 19.5 s at level 10. Level 0 counts
        // one step the other way: 24.5 s.
        cTime = static_cast<float>(row.skillBase) + static_cast<float>(levl - 1) * row.skillStep;
    }
    return cTime;
}

// The sign of the step decides, so a chance pet needs a step of zero or more in its row. An
// unknown id is no chance skill and is described as a cooldown.
bool PetInfo::isChanceSkill() const {
    return hasKnownId() && kPets[petID - 1].skillStep >= 0.0f;
}

std::string PetInfo::getJNDesc() {
    const float value = getCTime();
    char number[32];
    if (isChanceSkill()) {
        // The cast drops the fraction: pet 12 at level 2 has 50 + 1.5 = 51.5 and shows "51".
        std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
        return eng::TextTable::getInstance().format("pet.chance", number);
    }
    std::snprintf(number, sizeof number, "%.1f", static_cast<double>(value));
    return eng::TextTable::getInstance().format("pet.cooldown", number);
}
