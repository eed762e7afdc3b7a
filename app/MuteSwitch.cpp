/*
 * Feeds one mute state in the audio service from the saved choice, a flag for this session and the
 * M key. Either of the first two is enough to start silent, so the flag must be set before
 * install() runs to count at launch. From then on toggle() works from what the audio service
 * reports, writes that back to the profile and shows it.
 */
#include "app/MuteSwitch.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/TextTable.h"
#include "profile/ProfileStore.h"

namespace {
bool g_sessionMuted = false;
constexpr float kNoticeSeconds = 1.2f;  // shown, then faded out in as long again
constexpr float kNoticeFontSize = 22;
constexpr float kNoticeFromTop = 36;    // units from the window's top edge to the words' middle
constexpr eng::Color4B kNoticeBox{0, 0, 0, 150};
constexpr float kNoticePadding = 14;

/// Says on screen what M just did, over whatever is shown, and goes away by itself. A second
/// press replaces the first notice.
void showNotice(bool muted) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return;
    if (eng::Node* old = scene->getChildByTag(MuteSwitch::kNoticeTag)) old->removeFromParent();
    eng::Label* words = eng::Label::createWithSystemFont(eng::text(muted ? "mute.on" : "mute.off"), "", kNoticeFontSize);
    if (!words) return;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const eng::Size size = words->getContentSize();
    // The padding counts on both sides across but only once in height: 14 units left and right of
    // the words, 7 above and below.
    eng::LayerColor* notice =
        eng::LayerColor::create(kNoticeBox, size.width + 2 * kNoticePadding, size.height + kNoticePadding);
    // The position is the box's lower left corner. With a window 480 high and a box 40 high, y is
    // 480 - 36 - 20 = 424, which puts the middle at 444, 36 below the top.
    notice->setPosition((win.width - notice->getContentSize().width) / 2,
                        win.height - kNoticeFromTop - notice->getContentSize().height / 2);
    words->setPosition(notice->getContentSize().width / 2, notice->getContentSize().height / 2);
    notice->addChild(words);
    scene->addChild(notice, MuteSwitch::kNoticeZ, MuteSwitch::kNoticeTag);
    notice->runAction(eng::Sequence::create({eng::DelayTime::create(kNoticeSeconds), eng::FadeOut::create(kNoticeSeconds),
                                             eng::CallFuncN::create([](eng::Node* n) { n->removeFromParent(); })}));
}
}  // namespace

void MuteSwitch::setSessionMuted(bool muted) { g_sessionMuted = muted; }

void MuteSwitch::applySaved() {
    eng::AudioEngine::getInstance().setMuted(g_sessionMuted || ProfileStore::loadMuted(eng::SettingsStore::getInstance()));
}

void MuteSwitch::install() {
    applySaved();
    eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::M) toggle();
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(keys);
}

void MuteSwitch::toggle() {
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    // Flips what is heard, not what is saved: in a session started muted over a saved "on", the
    // first press brings the sound back.
    audio.setMuted(!audio.isMuted());
    ProfileStore::saveMuted(eng::SettingsStore::getInstance(), audio.isMuted());
    showNotice(audio.isMuted());
}
