/*
 * Runs a skill that raises the world's scroll speed through the shared GameGlobal and keeps the
 * effect animation matched to the hero's other active states. A dash takes precedence: it blocks
 * or cancels the skill when it starts and keeps its own effect when the skill ends.
 */
#include "actors/HeroNian.h"

#include "app/GameGlobal.h"

namespace {
constexpr float kSkillWorldSpeed = 500.0f;  // units/s added to the scroll speed during the skill
}

HeroNian* HeroNian::create() {
    return eng::createAutoreleased<HeroNian>();
}

HeroNian* HeroNian::create(const std::string& file) {
    return createFromImage<HeroNian>(file);
}

HeroNian* HeroNian::create(const std::string& file, const eng::Rect& rect) {
    return createFromImage<HeroNian>(file, rect);
}

void HeroNian::jineng() {
    GameGlobal& g = *GameGlobal::getInstance();
    // A dash cancels the skill, also one already running.
    if (getAddSpeed()) {
        setIsJiNeng(false);
        g.setJinengAddSpeed(0);
        return;
    }
    // The speed is added only after the state change is accepted, so a refused skill leaves the
    // world's speed unchanged.
    if (!enterState()) return;
    g.setJinengAddSpeed(kSkillWorldSpeed);
    playRole("jineng");
    // The plain effect comes first and stays if neither flag is set; otherwise one combined effect
    // replaces it, so both flags together must be tested before either alone.
    playEffect("jineng");
    if (getCiTie() && getHuDun()) {
        playEffect("jinengAndhudunAndcitie");
    } else if (getCiTie()) {
        playEffect("jinengAndcitie");
    } else if (getHuDun()) {
        playEffect("jinengAndhudun");
    }
}

void HeroNian::close_jineng() {
    setIsJiNeng(false);
    // Cleared before the dash check, so the added speed ends even when the effect is left alone.
    GameGlobal::getInstance()->setJinengAddSpeed(0);
    if (getAddSpeed()) return;  // the dash owns the effect animation
    if (getCiTie() && getHuDun()) {
        playEffect("citieAndhudun");
    } else if (getCiTie()) {
        playEffect("citie");
    } else if (getHuDun()) {
        playEffect("hudun");
    } else {
        playEffect("kongxian");
    }
}
