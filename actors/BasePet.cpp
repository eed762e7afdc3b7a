/*
 * Turns a pet's kind number into at most one notification. jineng picks the skill for Type, and
 * the skill posts an event and returns without touching the hero or the run. Several kinds share
 * one event, and some skills are empty, so triggering those kinds has no effect.
 */
#include "actors/BasePet.h"

#include <cstdlib>

#include "app/EventNames.h"
#include "engine/events/NotificationCenter.h"

namespace {

constexpr double kRandRange = 2147483648.0;  // lrand48 draws in [0, 2^31)
constexpr int kYouhunOutOf = 10;
constexpr int kYouhunMaxHit = 2;  // draws 0, 1 and 2 of 10 enlarge the hero

void post(const char* event) {
    eng::NotificationCenter::getInstance().postNotification(event);
}

}  // namespace

BasePet* BasePet::create(const std::string& name) {
    return eng::createAutoreleased<BasePet>(name);
}

void BasePet::jineng() {
    switch (Type) {
        case 0: feiji(); break;
        case 1: tanlangui(); break;
        case 2: siyechong(); break;
        case 3: bingbing(); break;
        case 4: zhuanzhuan(); break;
        case 5: sishen(); break;
        case 6: jinlaoban(); break;
        case 7: zhantouji(); break;
        case 8: fengzhongyun(); break;
        case 9: fengyan(); break;
        case 10: xunmengdie(); break;
        case 11: adai(); break;
        case 12: youhun(); break;
        case 13: zhenshizhiyan(); break;
        default: break;
    }
}

void BasePet::cwControl() {
    setGenSui(true);
}

void BasePet::feiji() { post(EventName::kJiasudu); }
// Posts the same event as kinds 3, 6 and 10. No object goes with it, so a listener cannot tell
// which of these pets triggered it.
void BasePet::tanlangui() { jinlaoban(); }
void BasePet::siyechong() { post(EventName::kHudun); }
void BasePet::bingbing() { jinlaoban(); }
void BasePet::zhuanzhuan() { post(EventName::kCwct); }
void BasePet::sishen() { post(EventName::kPuQiao); }
void BasePet::jinlaoban() { post(EventName::kJinlaoban); }
void BasePet::zhantouji() { post(EventName::kZhandouji); }
void BasePet::fengzhongyun() {}
void BasePet::fengyan() { post(EventName::kBianda); }
void BasePet::xunmengdie() { jinlaoban(); }
void BasePet::adai() {}

void BasePet::youhun() {
    // The quotient lies in [0, 1), so r is 0 to 9 and never 10. A draw of 644245094 scales to just
    // under 3 and truncates to 2, a hit; 644245095 gives 3, a miss.
    const int r = static_cast<int>(static_cast<double>(lrand48()) / kRandRange * kYouhunOutOf);
    if (r <= kYouhunMaxHit) fengyan();
}

void BasePet::zhenshizhiyan() {}
