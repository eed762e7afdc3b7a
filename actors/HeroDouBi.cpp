/*
 * Runs a skill that enlarges the hero through jisu and undoes it through close_jisu.
 */
#include "actors/HeroDouBi.h"

#include "app/GameGlobal.h"

HeroDouBi* HeroDouBi::create() {
    return eng::createAutoreleased<HeroDouBi>();
}

HeroDouBi* HeroDouBi::create(const std::string& file) {
    return createFromImage<HeroDouBi>(file);
}

HeroDouBi* HeroDouBi::create(const std::string& file, const eng::Rect& rect) {
    return createFromImage<HeroDouBi>(file, rect);
}

void HeroDouBi::jineng() {
    // A refused state change must leave the size alone, so this check comes before the animation
    // and jisu.
    if (!enterState()) return;
    playRole("jineng");
    jisu();
}

void HeroDouBi::close_jineng() {
    setIsJiNeng(false);
    GameGlobal::getInstance()->setJinengAddSpeed(0);
    close_jisu();  // also ends an enlargement that came from an item
}
