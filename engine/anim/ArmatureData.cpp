/*
 * Linear searches by name over an armature's bones and movements, giving the index of the first
 * match or -1 when nothing has that name.
 */
#include "engine/anim/ArmatureData.h"

namespace eng {

int ArmatureData::boneIndex(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int ArmatureData::movementIndex(const std::string& movementName) const {
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movementName) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
