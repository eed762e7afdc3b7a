#include "actors/HeroChaZiMo.h"

#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "engine/events/NotificationCenter.h"

HeroChaZiMo* HeroChaZiMo::create() {
    return eng::createAutoreleased<HeroChaZiMo>();
}

HeroChaZiMo* HeroChaZiMo::create(const std::string& file) {
    return createFromImage<HeroChaZiMo>(file);
}

HeroChaZiMo* HeroChaZiMo::create(const std::string& file, const eng::Rect& rect) {
    return createFromImage<HeroChaZiMo>(file, rect);
}

void HeroChaZiMo::jineng() {
    if (enterState()) playRole("jineng");
}

void HeroChaZiMo::close_jineng() {
    setIsJiNeng(false);
    GameGlobal::getInstance()->setJinengAddSpeed(0);
    // Both the "yang" frame event and the HUD's timer end the skill; a second sheep post is harmless.
    eng::NotificationCenter::getInstance().postNotification(EventName::kBianyang);
}
