/*
 * Creates pets that share one armature and differ in the movement they play. The movement table is
 * indexed by kind, so its order must match the kind numbers.
 */
#include "actors/PetFactory.h"

#include <array>
#include <cstdlib>

#include "actors/BasePet.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kArmature = "chongwu";
constexpr int kKindCount = 14;
constexpr int kBlankKind = 14;  // a kind without a movement of its own
// Movement shown by each kind, indexed by kind.
constexpr std::array<const char*, kKindCount> kMovements = {
    "wenzi", "xuehua", "taiyang", "yun", "hudie", "yingguangban", "feichuan",
    "jiachong", "xingxing", "huahua", "mumu", "xiaoyu", "zhangyu", "bianbian",
};

}  // namespace

BasePet* PetFactory::newBasePetInstance(int type) {
    BasePet* pet = BasePet::create(kArmature);
    if (!pet) return nullptr;
    pet->setType(type);
    // Guards the table index: 3 plays "yun", while 14 or -1 falls through to the first movement.
    if (type >= 0 && type < kKindCount) {
        pet->getAnimation()->play(kMovements[type]);
        return pet;
    }
    // Kind 14 shows the fallback without a log line; a value such as 20 is logged. Either way the
    // pet keeps the type it was given.
    if (type != kBlankKind) eng::log("PetFactory: unknown pet kind %d, showing \"wenzi\"", type);
    pet->getAnimation()->play(kMovements[0]);
    return pet;
}

BasePet* PetFactory::newBasePetInstance() {
    BasePet* pet = BasePet::create(kArmature);
    if (!pet) return nullptr;
    // lrand48 is never negative, so the remainder stays in 0 to 13; a draw of 30 gives 2,
    // "taiyang". The type is not set here, so it need not match the movement.
    pet->getAnimation()->play(kMovements[static_cast<size_t>(lrand48() % kKindCount)]);
    return pet;
}
