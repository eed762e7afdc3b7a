/*
 * Maps the single supported chaser kind to its class and armature name.
 */
#include "actors/ChaseFactory.h"

#include "actors/ChaseTuFei.h"

BaseChase* ChaseFactory::create(int type) {
    if (type != BaseChase::TUFEI) return nullptr;
    return ChaseTuFei::create("enemy");
}
