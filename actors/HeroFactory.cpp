/*
 * Picks the hero class, collision image and role armature for a type number, then joins them into
 * one node.
 */
#include "actors/HeroFactory.h"

#include "actors/HeroChaZiMo.h"
#include "actors/HeroDouBi.h"
#include "actors/HeroNian.h"
#include "engine/anim/Armature.h"
#include "rules/RunRules.h"

BaseHero* HeroFactory::create(int type) {
    BaseHero* hero = nullptr;
    const char* roleArmature = "hero";
    switch (type) {
        case NIAN: hero = HeroNian::create("1.jpg"); break;
        case CHAZIMO: hero = HeroChaZiMo::create("collider.png"); break;
        case DOUBI:
            hero = HeroDouBi::create("1.jpg");
            roleArmature = "doubi";
            break;
        default: return nullptr;
    }
    // A failed image load ends here, before the hero is used.
    if (!hero) return nullptr;

    eng::Armature* role = eng::Armature::create(roleArmature);
    // A missing armature is tolerated: the hero is still returned, with a null role and no role
    // child.
    if (role) {
        const eng::Size size = hero->getSize(RunRules::kHeroSize, RunRules::kHeroSize);
        // Half the hero's size centres the role in its parent.
        role->setPosition(size.width / 2, size.height / 2);
    }
    hero->setHero(role);
    if (role) hero->addChild(role);
    hero->setType(type);
    return hero;
}
