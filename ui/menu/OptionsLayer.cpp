/*
 * Builds and runs the options screen: volume sliders, switches, profile transfer and the table of
 * key bindings, all laid over the screen that created it. The tree is built once in init and stays
 * hidden; open refreshes it from the store, the window and the bindings, then shows it. Buttons
 * carry a tag and meet in press, which changes one setting and lets refresh redraw the captions,
 * so no button keeps a state of its own. Slider drags go through their own callback instead and
 * are written in close. A pending key capture holds a pointer to the layer, so closing and
 * destruction both cancel it.
 */
#include "ui/menu/OptionsLayer.h"

#include <algorithm>
#include <cmath>

#include "app/GameGlobal.h"
#include "app/Language.h"
#include "app/Music.h"
#include "app/PlayerOptions.h"
#include "app/ProfileTransfer.h"
#include "app/SceneFlow.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/events/KeyBindings.h"
#include "engine/platform/Platform.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/TextTable.h"
#include "engine/ui/CaptionButton.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/Menu.h"
#include "engine/ui/UiSprites.h"

namespace {
// Pictures, all without words (ui/options, made by tools/assets/options_art.py).
constexpr const char* kBoard = "ui/options/board.png";
constexpr const char* kBackdrop = "andi.png";
constexpr const char* kButton = "ui/options/button.png";
constexpr const char* kButtonDown = "ui/options/button_down.png";
constexpr const char* kOn = "ui/options/on.png";
constexpr const char* kOnDown = "ui/options/on_down.png";
constexpr const char* kOff = "ui/options/off.png";
constexpr const char* kOffDown = "ui/options/off_down.png";

// Layout in design units (800 × 480): settings on the left, the controls on the right.
constexpr eng::Size kBoardSize{680, 452};
constexpr float kTitleY = 436;
constexpr float kFirstRowY = 390, kRowStep = 44;  // left column, top down
constexpr float kCaptionX = 92;                     // left end of a row's words
// The words start at 92 and the − button's left edge is 180 − 40 / 2 = 160, which leaves 68 units.
// Moving the caption, the button or its size means working this number out again.
constexpr float kSliderCaptionRoom = 68;            // up to the − button
constexpr float kValueX = 300;                      // middle of a slider
constexpr float kDownX = 180, kUpX = 420;           // the − and + beside a slider, clear of its ends
constexpr float kSwitchX = 330;                     // middle of a row's switch
constexpr eng::Size kSwitchSize{140, 40};
// The switch is 140 wide around 330, so it starts at 260; 8 units of gap and the caption's start
// at 92 leave 160 for the words.
constexpr float kCaptionRoom = kSwitchX - kSwitchSize.width / 2 - 8 - kCaptionX;
constexpr eng::Size kStepSize{40, 40};
constexpr eng::Size kSmallSize{104, 40};
constexpr float kControlsX = 462, kKeyX = 622, kPadX = 726;  // right columns: the action, its key, its button
constexpr float kControlsTopY = 352, kControlsStep = 36;
constexpr eng::Size kKeySize{96, 34};
// The key button starts at 622 − 48 = 574; with a gap of 6 and the words starting at 462, an
// action's name gets 106 units.
constexpr float kActionRoom = kKeyX - kKeySize.width / 2 - 6 - kControlsX;
// Centred on 330 and at most 480 wide, the status line ends at 570, just short of the back button,
// whose left edge is 650 − 70 = 580.
constexpr float kStatusY = 34, kStatusX = 330, kStatusRoom = 480;
constexpr eng::Vec2 kBackAt{650, 40};
constexpr float kTitleSize = 28, kCaptionSize = 20, kButtonTextSize = 19, kStatusSize = 16;
constexpr eng::Color3B kTitleColor{150, 70, 20};
constexpr eng::Color3B kWordsColor{70, 45, 30};
constexpr uint64_t kEffectEveryFrames = 12;  // a dragged effects slider plays its sample at most this often

// One action of the game. The two codes are the action's fixed identity; the physical key or
// button bound to it is looked up by name through KeyBindings, so captions must come from there
// and not from this table.
struct ControlRow {
    eng::KeyCode key;  // the keyboard's
    eng::KeyCode pad;  // a controller's
    const char* caption;
};
// The row index is the link between this table and the buttons: row 2 has the tags kFirstKeyTag +
// 2 and kFirstPadTag + 2, and press turns them back into row 2. Adding a row needs free tags in
// both ranges and another 36 units of height.
constexpr ControlRow kControlRows[] = {
    {eng::KeyCode::Space, eng::KeyCode::PadSouth, "options.action.jump"},
    {eng::KeyCode::F, eng::KeyCode::PadEast, "options.action.fly"},
    {eng::KeyCode::S, eng::KeyCode::PadWest, "options.action.skill"},
    {eng::KeyCode::Num1, eng::KeyCode::PadUp, "options.action.item1"},
    {eng::KeyCode::Num2, eng::KeyCode::PadLeft, "options.action.item2"},
    {eng::KeyCode::Num3, eng::KeyCode::PadRight, "options.action.item3"},
    {eng::KeyCode::P, eng::KeyCode::PadStart, "options.action.pause"},  // Start stays the pause
};

/// What a controller's button is called on its key: the labels of the common layout, by position.
std::string padCaption(eng::KeyCode pad) {
    const std::string name = eng::KeyBindings::getInstance().nameFor(pad);
    if (name.empty()) return "Start";  // the pause's, never rebound
    static const std::pair<const char*, const char*> kLabels[] = {
        {"a", "A"},        {"b", "B"},         {"x", "X"},           {"y", "Y"},
        {"leftshoulder", "LB"}, {"rightshoulder", "RB"}, {"leftstick", "L3"}, {"rightstick", "R3"},
        {"dpup", "D-up"},  {"dpleft", "D-left"}, {"dpright", "D-right"}, {"dpdown", "D-down"},
    };
    // A name the table knows gets its short label, so "leftshoulder" is shown as "LB"; a name it
    // lacks falls through and is shown as it stands.
    for (const auto& [sdlName, label] : kLabels)
        if (name == sdlName) return label;
    return name;
}

eng::SettingsStore& store() { return eng::SettingsStore::getInstance(); }

OptionsLayer* g_open = nullptr;  // the screen shown now; it forgets itself when it closes or goes

// Makes one line of text that fits into `room`: translations differ in length, so a long one is
// shrunk rather than left to run into its neighbour. The result can be nullptr, which is why
// callers test it before placing it.
eng::Label* words(const std::string& text, float size, eng::Color3B color, float room) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "", size);
    if (!label) return nullptr;
    label->setColor(color);
    eng::shrinkToWidth(*label, room);
    return label;
}

std::string onOff(bool on) { return eng::text(on ? "options.on" : "options.off"); }
}  // namespace

OptionsLayer* OptionsLayer::create(Place place) { return eng::createAutoreleased<OptionsLayer>(place); }

// Closes through the normal path, so volumes are stored and the owner's callback runs. With no
// screen open it returns false and changes nothing.
bool OptionsLayer::closeOpenOne() {
    if (!g_open) return false;
    g_open->close();
    return true;
}

// Undoes what could still reach this object after it is gone: the global pointer, a capture whose
// callback holds `this`, and the key listener, whose lambda holds it too. keys_ is still null if
// init stopped early, hence the test.
OptionsLayer::~OptionsLayer() {
    if (g_open == this) g_open = nullptr;
    if (eng::KeyBindings::getInstance().isCapturing()) eng::KeyBindings::getInstance().cancelCapture();
    if (keys_) {
        eng::Director::getInstance().getEventDispatcher().removeEventListener(keys_);
        keys_->release();
    }
}

bool OptionsLayer::init(Place place) {
    if (!Layer::init()) return false;
    place_ = place;
    buildBoard();
    keys_ = eng::EventListenerKeyboard::create();
    // This reference is the layer's own, balanced by the release in the destructor, so keys_ stays
    // valid for the removal there whatever the dispatcher does with its own reference.
    keys_->retain();
    keys_->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        // The listener lives as long as the layer, not just while it is shown, so a closed screen
        // must let Back pass on to whoever is below.
        if (key != eng::KeyCode::Back || !isOpen()) return;
        event->stopPropagation();  // the screen below does not also take it as its own back
        close();
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys_, this);
    // Hidden from the start, which also keeps the touch guard on the backdrop inactive until open
    // shows the layer.
    setVisible(false);
    return true;
}

void OptionsLayer::buildBoard() {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    // The z-orders set who is drawn last and so asked first for a touch: backdrop −2, board −1,
    // sliders 1, button menu 2. The guard has to sit on the lowest of them or it would swallow
    // touches meant for the controls.
    if (eng::Sprite* backdrop = eng::createSpriteFromFrameOrFile(kBackdrop)) {
        backdrop->setPosition(win.width / 2, win.height / 2);
        addChild(backdrop, -2);
        touchGuard_.attach(backdrop);  // every touch the screen's own controls leave stops here
    }
    if (eng::Sprite* board = eng::createSpriteFromFrameOrFile(kBoard)) {
        board->setPosition(win.width / 2, win.height / 2);
        addChild(board, -1);
        board_ = board;
    }
    if (eng::Label* title = words(eng::text("options.title"), kTitleSize, kTitleColor, kBoardSize.width)) {
        title->setPosition(win.width / 2, kTitleY);
        addChild(title);
    }
    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_, 2);

    // Left column, top down; a row the platform lacks leaves no gap.
    float y = kFirstRowY;
    // Each later row lowers y inside its own condition, so a skipped row uses no height. With
    // every row present they stand at 390, 346, 302, 258, 214, 170, 126 and 82; during a run the
    // language row is missing and the fit row moves up to 302.
    buildVolumeRow(y, "options.music", true);
    buildVolumeRow(y -= kRowStep, "options.effects", false);
    // Changing the language replaces the whole scene, which would end a run in progress, so the
    // row exists only when the screen belongs to the menu.
    if (place_ == Place::Menu) buildSwitchRow(y -= kRowStep, "options.language", kLanguageTag);
    buildSwitchRow(y -= kRowStep, "options.fit", kFitTag);
    if (eng::Platform::windowControls().canGoFullscreen()) buildSwitchRow(y -= kRowStep, "options.fullscreen", kFullscreenTag);
    if (eng::Platform::canVibrate()) buildSwitchRow(y -= kRowStep, "options.vibration", kVibrationTag);
    buildSwitchRow(y -= kRowStep, "options.reduced_motion", kReducedMotionTag);
    if (ProfileTransfer::isAvailable()) buildProfileRow(y -= kRowStep);  // import: from the menu only

    buildControls();
    if ((status_ = words("", kStatusSize, kWordsColor, kStatusRoom))) {
        status_->setPosition(kStatusX, kStatusY);
        addChild(status_);
    }
    if (auto* back = eng::CaptionButton::create(eng::text("options.back"), kButton, kButtonDown, kSwitchSize,
                                                kButtonTextSize, [this](eng::Ref*) { press(kBackTag); })) {
        back->setPosition(kBackAt);
        menu_->addChild(back, 0, kBackTag);
    }
}

// Builds caption, − button, slider and + button on one line. `music` picks the tags, the slider
// member and, inside the callback, which volume is heard.
void OptionsLayer::buildVolumeRow(float y, const char* caption, bool music) {
    if (eng::Label* name = words(eng::text(caption), kCaptionSize, kWordsColor, kSliderCaptionRoom)) {
        name->setAnchorPoint(eng::Vec2(0, 0.5f));
        name->setPosition(kCaptionX, y);
        addChild(name);
    }
    const int downTag = music ? kMusicDownTag : kEffectsDownTag;
    const int upTag = music ? kMusicUpTag : kEffectsUpTag;
    // The picture name gives both states: "minus" becomes ui/options/minus.png and
    // ui/options/minus_down.png. The lambda copies the tag with `tag = tag` because a structured
    // binding could not be captured by plain name before C++20.
    for (const auto& [tag, picture, x] : {std::tuple{downTag, "minus", kDownX}, std::tuple{upTag, "plus", kUpX}}) {
        const std::string name = std::string("ui/options/") + picture;
        if (auto* step = eng::CaptionButton::create("", name + ".png", name + "_down.png", kStepSize, kButtonTextSize,
                                                    [this, tag = tag](eng::Ref*) { press(tag); })) {
            step->setPosition(x, y);
            menu_->addChild(step, 0, tag);
        }
    }
    eng::ControlSlider* slider =
        eng::ControlSlider::create("ui/options/track.png", "ui/options/fill.png", "ui/options/knob.png");
    if (!slider) return;
    slider->setMinimumValue(0);
    slider->setMaximumValue(PlayerOptions::kFullVolume);
    slider->setPosition(kValueX, y);
    // Runs on each value change, so it only makes the new volume audible and notes that something
    // moved; the store is left to close. The slider's float is rounded to a whole percent, 49.6
    // becoming 50.
    slider->setValueChangedCallback([this, music](eng::Ref* sender) {
        const int percent = static_cast<int>(std::lround(static_cast<eng::ControlSlider*>(sender)->getValue()));
        slidersMoved_ = true;
        if (music) {
            PlayerOptions::hearMusicVolume(percent);
            return;
        }
        PlayerOptions::hearEffectsVolume(percent);
        // Heard as it moves: a sample now and then, not one per frame of the drag.
        const uint64_t now = eng::Director::getInstance().getTotalFrames();
        // Zero means no sample has played yet, so the first movement is heard at once. After a
        // sample at frame 100 the next can come at frame 112.
        if (lastEffectHeard_ == 0 || now - lastEffectHeard_ >= kEffectEveryFrames) {
            lastEffectHeard_ = now;
            GameGlobal::getInstance()->music->playYxMusic("buy");
        }
    });
    addChild(slider, 1);
    (music ? musicSlider_ : effectsSlider_) = slider;
}

// The button is made without a caption; refresh fills it in from the current setting, so a new
// switch needs a line there and a case in press as well.
void OptionsLayer::buildSwitchRow(float y, const char* caption, int tag) {
    if (eng::Label* name = words(eng::text(caption), kCaptionSize, kWordsColor, kCaptionRoom)) {
        name->setAnchorPoint(eng::Vec2(0, 0.5f));
        name->setPosition(kCaptionX, y);
        addChild(name);
    }
    if (auto* value = eng::CaptionButton::create("", kButton, kButtonDown, kSwitchSize, kButtonTextSize,
                                                 [this, tag](eng::Ref*) { press(tag); })) {
        value->setPosition(kSwitchX, y);
        menu_->addChild(value, 0, tag);
    }
}

void OptionsLayer::buildProfileRow(float y) {
    if (eng::Label* name = words(eng::text("options.profile"), kCaptionSize, kWordsColor, kCaptionRoom)) {
        name->setAnchorPoint(eng::Vec2(0, 0.5f));
        name->setPosition(kCaptionX, y);
        addChild(name);
    }
    // Half a button plus 4 units on either side of kSwitchX: the centres are 274 and 386, the
    // buttons span 222 to 326 and 334 to 438, and 8 units stay free between them.
    const float half = kSmallSize.width / 2 + 4;
    for (const auto& [tag, caption, x] : {std::tuple{kExportTag, "options.export", kSwitchX - half},
                                          std::tuple{kImportTag, "options.import", kSwitchX + half}}) {
        // A run saves its profile when it ends, over one imported during it.
        if (tag == kImportTag && place_ == Place::Run) continue;
        if (auto* b = eng::CaptionButton::create(eng::text(caption), kButton, kButtonDown, kSmallSize, kButtonTextSize,
                                                 [this, tag = tag](eng::Ref*) { press(tag); })) {
            b->setPosition(x, y);
            menu_->addChild(b, 0, tag);
        }
    }
}

void OptionsLayer::buildControls() {
    const float headerY = kFirstRowY;
    if (eng::Label* header = words(eng::text("options.controls"), kCaptionSize, kTitleColor, kCaptionRoom * 2)) {
        // The middle of the three columns: from the action's left end at 462 to the pad button's
        // right edge at 774, which gives 618.
        header->setPosition((kControlsX + kPadX + kKeySize.width / 2) / 2, headerY);
        addChild(header);
    }
    const bool remappable = eng::KeyBindings::getInstance().isRemappable();
    float y = kControlsTopY;
    for (size_t row = 0; row < std::size(kControlRows); ++row, y -= kControlsStep) {
        if (eng::Label* action = words(eng::text(kControlRows[row].caption), kCaptionSize, kWordsColor, kActionRoom)) {
            action->setAnchorPoint(eng::Vec2(0, 0.5f));
            action->setPosition(kControlsX, y);
            addChild(action);
        }
        // Where keys cannot be rebound a button only shows the key; pressing it does nothing.
        const auto addKey = [&](int tag, float x, bool rebindable) {
            auto* key = eng::CaptionButton::create("", kButton, rebindable ? kButtonDown : "", kKeySize,
                                                   kButtonTextSize, [this, tag](eng::Ref*) { press(tag); });
            if (!key) return;
            key->setPosition(x, y);
            key->setEnabled(rebindable);
            menu_->addChild(key, 0, tag);
        };
        addKey(kFirstKeyTag + static_cast<int>(row), kKeyX, remappable);
        // An action whose controller button has no name in KeyBindings cannot be rebound; its
        // button stays disabled and shows the fixed label from padCaption.
        const bool padRebindable = !eng::KeyBindings::getInstance().nameFor(kControlRows[row].pad).empty();
        addKey(kFirstPadTag + static_cast<int>(row), kPadX, remappable && padRebindable);
    }
    // After the seven rows y has gone from 352 down to 100, so what follows stands below the
    // table: the reset button where keys can be rebound, otherwise a line about touch controls.
    if (remappable) {
        if (auto* reset = eng::CaptionButton::create(eng::text("options.reset_keys"), kButton, kButtonDown, kSwitchSize,
                                                     kButtonTextSize, [this](eng::Ref*) { press(kResetKeysTag); })) {
            reset->setPosition(kKeyX - kKeySize.width / 2 - 10, y + 2);
            menu_->addChild(reset, 0, kResetKeysTag);
        }
    } else if (eng::Label* touch = words(eng::text("options.controls.touch"), kStatusSize, kWordsColor,
                                         kPadX + kKeySize.width / 2 - kControlsX)) {
        touch->setAnchorPoint(eng::Vec2(0, 0.5f));
        touch->setPosition(kControlsX, y);
        addChild(touch);
    }
}

// Returns nullptr for a row that was not built on this platform or in this place; refresh relies
// on that to skip missing rows without asking why they are missing. The cast holds because only
// CaptionButtons are added to menu_.
eng::CaptionButton* OptionsLayer::button(int tag) const {
    return menu_ ? static_cast<eng::CaptionButton*>(menu_->getChildByTag(tag)) : nullptr;
}

std::string OptionsLayer::statusLine() const { return status_ ? status_->getString() : ""; }

// Values may have changed since the last time, so the captions are refreshed before the layer
// becomes visible, and an old status message is cleared.
void OptionsLayer::open() {
    say("");
    refresh();
    setVisible(true);
    g_open = this;
}

// The one way out for the back button, the Back key, closeOpenOne and a scene change. The capture
// is dropped first, so that no key pressed later is taken for a screen that is gone.
void OptionsLayer::close() {
    eng::KeyBindings::getInstance().cancelCapture();
    if (slidersMoved_) {
        // A drag is heard as it goes and kept once, when the screen closes.
        slidersMoved_ = false;
        // One flag serves both sliders, so moving either of them writes both volumes.
        if (musicSlider_) PlayerOptions::setMusicVolume(store(), static_cast<int>(std::lround(musicSlider_->getValue())));
        if (effectsSlider_) {
            PlayerOptions::setEffectsVolume(store(), static_cast<int>(std::lround(effectsSlider_->getValue())));
        }
    }
    setVisible(false);
    if (g_open == this) g_open = nullptr;
    // Last on purpose: by now the screen is hidden and no longer registered, so the owner's
    // callback may open a screen again without the rest of this method undoing it.
    if (onClose_) onClose_();
}

// Brings every control in line with the settings. It is called by open, after most presses and
// when a key capture ends, and it changes only what is shown.
void OptionsLayer::refresh() {
    if (musicSlider_) musicSlider_->setValue(static_cast<float>(PlayerOptions::musicVolume(store())));
    if (effectsSlider_) effectsSlider_->setValue(static_cast<float>(PlayerOptions::effectsVolume(store())));
    // The text key is put together from the language code, so "en" reads "options.language.en";
    // each language offered needs such an entry.
    if (auto* b = button(kLanguageTag)) b->setCaption(eng::text("options.language." + Language::current()));
    if (auto* b = button(kFitTag)) {
        const bool letterbox = eng::Platform::windowControls().fit() == eng::FitMode::Letterbox;
        b->setCaption(eng::text(letterbox ? "options.fit.letterbox" : "options.fit.exact"));
    }
    const auto showSwitch = [this](int tag, bool on) {
        if (auto* b = button(tag)) {
            b->setCaption(onOff(on));
            b->setPictures(on ? kOn : kOff, on ? kOnDown : kOffDown);
        }
    };
    // Fullscreen is asked of the window itself, while vibration and reduced motion are read from
    // the store.
    showSwitch(kFullscreenTag, eng::Platform::windowControls().isFullscreen());
    showSwitch(kVibrationTag, PlayerOptions::vibration(store()));
    showSwitch(kReducedMotionTag, PlayerOptions::reducedMotion(store()));
    const eng::KeyBindings& bindings = eng::KeyBindings::getInstance();
    for (size_t row = 0; row < std::size(kControlRows); ++row) {
        if (auto* b = button(kFirstKeyTag + static_cast<int>(row))) b->setCaption(bindings.nameFor(kControlRows[row].key));
        if (auto* b = button(kFirstPadTag + static_cast<int>(row))) b->setCaption(padCaption(kControlRows[row].pad));
    }
}

// Every button's action passes through here. A press on a closed screen is ignored; otherwise the
// sound, the end of a pending capture and the cleared status line come before the action, so that
// a message set by the action stays visible.
void OptionsLayer::press(int tag) {
    if (!isOpen()) return;
    GameGlobal::getInstance()->music->playYxMusic("buy");
    eng::KeyBindings::getInstance().cancelCapture();  // any other press gives up a pending key
    say("");
    switch (tag) {
        // Back and language return at once instead of reaching refresh: after them the screen is
        // closed, and for the language the scene is being replaced.
        case kBackTag: close(); return;
        case kMusicDownTag: stepVolume(true, -kVolumeStep); break;
        case kMusicUpTag: stepVolume(true, kVolumeStep); break;
        case kEffectsDownTag: stepVolume(false, -kVolumeStep); break;
        case kEffectsUpTag: stepVolume(false, kVolumeStep); break;
        case kLanguageTag: changeLanguage(); return;
        case kFitTag: {
            // Toggles from the fit the window uses now, so Letterbox becomes Exact and anything
            // else becomes Letterbox.
            const bool letterbox = eng::Platform::windowControls().fit() == eng::FitMode::Letterbox;
            PlayerOptions::setFit(store(), letterbox ? eng::FitMode::Exact : eng::FitMode::Letterbox);
            break;
        }
        case kFullscreenTag: PlayerOptions::setFullscreen(store(), !eng::Platform::windowControls().isFullscreen()); break;
        case kVibrationTag: PlayerOptions::setVibration(store(), !PlayerOptions::vibration(store())); break;
        case kReducedMotionTag: PlayerOptions::setReducedMotion(store(), !PlayerOptions::reducedMotion(store())); break;
        case kResetKeysTag:
            eng::KeyBindings::getInstance().reset();
            PlayerOptions::saveKeyBindings(store());
            break;
        case kExportTag: exportProfile(); break;
        case kImportTag: importProfile(); break;
        default:
            // The two tag ranges hold one tag per table row, and the offset from the first tag is
            // the row: kFirstPadTag + 2 rebinds the controller button of the skill action. A tag
            // outside both ranges does nothing.
            if (tag >= kFirstPadTag && tag < kFirstPadTag + static_cast<int>(std::size(kControlRows))) {
                rebind(tag - kFirstPadTag, eng::KeyBindings::Device::Controller);
            } else if (tag >= kFirstKeyTag && tag < kFirstKeyTag + static_cast<int>(std::size(kControlRows))) {
                rebind(tag - kFirstKeyTag, eng::KeyBindings::Device::Keyboard);
            }
            break;
    }
    refresh();
}

// Starts from the slider's value and stores the result at once, unlike a drag; the refresh at the
// end of press then moves the knob. Integer division drops the remainder: if the step were 10, 57
// with + would give 67 and then 60. At 0 a − goes below zero and the clamp brings it back to 0.
void OptionsLayer::stepVolume(bool music, int delta) {
    eng::ControlSlider* slider = music ? musicSlider_ : effectsSlider_;
    const int now = static_cast<int>(std::lround(slider ? slider->getValue() : 0));
    // Onto the step's grid, so − then + comes back where it was.
    const int next = std::clamp((now + delta) / kVolumeStep * kVolumeStep, 0, PlayerOptions::kFullVolume);
    if (music) PlayerOptions::setMusicVolume(store(), next);
    else PlayerOptions::setEffectsVolume(store(), next);
}

void OptionsLayer::changeLanguage() {
    // A toggle between two languages: the default one switches to "en", and any other switches to
    // the default.
    const std::string next = Language::current() == Language::kDefault ? "en" : Language::kDefault;
    Language::remember(next, store());
    // Has to come before the window title is set, since eng::text must already answer in the new
    // language.
    Language::apply(next);
    eng::Platform::windowControls().setTitle(eng::text("game.name"));
    showNewLanguage();
}

// Shared by the language switch and a successful profile import. The screen is closed first, while
// the scene it belongs to is still there, and the scene is replaced only after both caches are
// empty, so the loading scene cannot pick up the old pictures.
void OptionsLayer::showNewLanguage() {
    close();
    // Pictures with words are cached by frame name, and the armatures' by file: the next
    // screens must read the new ones.
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    eng::ArmatureDataManager::getInstance().clear();
    eng::Director::getInstance().replaceScene(SceneFlow::createLoadingScene());
}

// Starts waiting for a key or button and returns at once; the callback does the rest later. `row`
// must be an index of kControlRows, which the range tests in press ensure.
void OptionsLayer::rebind(int row, eng::KeyBindings::Device device) {
    const bool pad = device == eng::KeyBindings::Device::Controller;
    const eng::KeyCode key = pad ? kControlRows[row].pad : kControlRows[row].key;
    if (auto* b = button((pad ? kFirstPadTag : kFirstKeyTag) + row)) b->setCaption("...");
    say(eng::text(pad ? "options.press_button" : "options.press_key"));
    // KeyBindings keeps this callback, and with it `this`, until the capture ends. The bindings
    // are saved only if bind accepted the name; in either case the prompt is cleared and refresh
    // shows the binding that now holds.
    eng::KeyBindings::getInstance().capture(
        [this, key](const std::string& name) {
            // An empty name is a key or button the game keeps for itself (Escape and Back give up, too).
            if (!name.empty() && eng::KeyBindings::getInstance().bind(key, name)) PlayerOptions::saveKeyBindings(store());
            say("");
            refresh();
        },
        device);
}

// The outcome is reported through the callback: on success the status line names the place given
// in `where`, on failure it shows a fixed message.
void OptionsLayer::exportProfile() {
    ProfileTransfer::exportProfile([this](bool ok, const std::string& where) {
        say(ok ? eng::TextTable::getInstance().format("options.exported", where) : eng::text("options.export_failed"));
    });
}

void OptionsLayer::importProfile() {
    ProfileTransfer::importProfile([this](bool ok) {
        // After a failed import the screen stays open with a message; only a successful one goes
        // on to rebuild the scene.
        if (!ok) {
            say(eng::text("options.import_failed"));
            return;
        }
        say(eng::text("options.imported"));
        showNewLanguage();  // the menu is built again from the new profile, in its language
    });
}

// Shows one message, or clears the line when given an empty string. The width is fitted again each
// time because it depends on the text. Without a status label it does nothing, so callers need no
// test.
void OptionsLayer::say(const std::string& line) {
    if (!status_) return;
    status_->setString(line);
    eng::shrinkToWidth(*status_, kStatusRoom);
}
