/*
 * Ties two game events to the device's vibrator through one static observer. The option is read at
 * each pulse, so a change counts from the next event.
 */
#include "app/Vibration.h"

#include "app/EventNames.h"
#include "app/PlayerOptions.h"
#include "engine/base/Ref.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SettingsStore.h"

namespace {

void pulse(float seconds) {
    if (PlayerOptions::vibration(eng::SettingsStore::getInstance())) eng::Platform::vibrator().vibrate(seconds);
}

}  // namespace

void Vibration::install() {
    struct Follower : eng::Ref {};
    static Follower follower;  // the observer's identity, for the whole process
    eng::NotificationCenter& centre = eng::NotificationCenter::getInstance();
    // Without this, a second call would add the observers again and each hit could pulse twice.
    centre.removeAllObservers(&follower);
    centre.addObserver(&follower, [] { pulse(kHitSeconds); }, EventName::kHeroHit);
    centre.addObserver(&follower, [] { pulse(kDeathSeconds); }, EventName::kHeroDied);
}
