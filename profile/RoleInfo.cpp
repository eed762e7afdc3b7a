#include "profile/RoleInfo.h"

namespace {
constexpr float kCitieStep = 0.2f;
constexpr int kCnlStep = 5;
constexpr int kJbbjStep = 5;
constexpr float kChongciStep = 0.2f;
constexpr int kAttributeCycle = 4;  // levels cycle through the four attributes
}  // namespace

RoleInfo::RoleInfo() {
    currentRole = 0;
}

void RoleInfo::setCurrentLevl(int level) {
    // C++'s remainder takes the sign of the dividend, so a negative old level raises nothing.
    switch (currentLevl % kAttributeCycle) {
        case 1: citie += kCitieStep; break;
        case 2: cnl += kCnlStep; break;
        case 3: jbbj += kJbbjStep; break;
        case 0: chongci += kChongciStep; break;
        default: break;
    }
    currentLevl = level;
}

int RoleInfo::getMoneyAdd() const {
    return currentLevl > 1 ? currentLevl / 2 : 0;
}

int RoleInfo::getDeFenAdd() const {
    return currentLevl > 1 ? currentLevl / 2 + 1 : 0;
}
