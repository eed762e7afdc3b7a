/*
 * Translates SDL events into closures on the Director's input queue. handle sorts the events:
 * pointer positions go through fromWindow into design units and on to begin, move or end, while
 * keys and buttons are offered to a pending binding capture first and mapped to KeyCodes only if
 * it declines them. The record of what is down changes at once, but dispatch waits in the queue,
 * so the closures carry their own values and references. Touches and mapped keys are also noted to
 * InputRecorder just before they are queued.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/events/KeyBindings.h"
#include "engine/scene/Director.h"
#include "platform/record/InputRecorder.h"

namespace eng {

SdlInput::~SdlInput() {
    // Drops only the map's reference; a closure still in the queue keeps its touch alive through
    // its own RefPtr.
    for (auto& [id, touch] : touches_) touch->release();
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

KeyCode SdlInput::keyCodeForButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadSouth;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadEast;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::PadWest;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::PadNorth;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Back;
        default: return KeyCode::Other;
    }
}

void SdlInput::queueKey(KeyCode key, bool pressed) {
    InputRecorder::noteKey(pressed ? InputRecord::Kind::KeyPressed : InputRecord::Kind::KeyReleased, key);
    // Captures two plain values and not this, so the closure does not depend on SdlInput still
    // existing when it runs.
    Director::getInstance().queueInput([key, pressed] {
        EventDispatcher& events = Director::getInstance().getEventDispatcher();
        if (pressed) events.dispatchKeyPressed(key);
        else events.dispatchKeyReleased(key);
    });
}

void SdlInput::handleControllerButton(int32_t controller, int sdlButton, bool pressed) {
    const KeyCode key = boundKeyCodeForButton(sdlButton);
    if (key == KeyCode::Other) return;
    // Holds KeyCodes rather than buttons, so closeController can release exactly what was queued
    // as pressed without mapping buttons again.
    std::set<KeyCode>& held = held_[controller];
    if (pressed == (held.count(key) > 0)) return;  // a repeat, or the release of a press we never saw
    if (pressed) held.insert(key);
    else held.erase(key);
    // Set only by a press that got this far: releases, repeats and unmapped buttons do not change
    // which controller is in use.
    if (pressed) lastPressed_ = controller;
    queueKey(key, pressed);
}

_SDL_GameController* SdlInput::controllerInUse() const {
    if (lastPressed_) {
        // closeController leaves lastPressed_ set, so its id may no longer be in the map. Then, as
        // before any press, the fallback is the open controller with the lowest instance id.
        auto it = controllers_.find(*lastPressed_);
        if (it != controllers_.end()) return it->second;
    }
    return controllers_.empty() ? nullptr : controllers_.begin()->second;
}

void SdlInput::closeController(int32_t controller) {
    auto it = controllers_.find(controller);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    // Pulled out mid-press: nothing would ever release the jump or fly button otherwise.
    for (KeyCode key : held_[controller]) queueKey(key, false);
    // Also removes the empty set that held_[controller] creates when nothing was down. The loop
    // queues the releases directly because handleControllerButton would erase from the set being
    // walked.
    held_.erase(controller);
}

namespace {
/// Keys the menus, the mute and the way out need whatever the player binds: never rebound.
bool isReserved(KeyCode key) {
    // Works on built-in KeyCodes, so one entry can cover several keys: Back stands for Escape and
    // Android's back key, Enter for both Enter keys.
    switch (key) {
        case KeyCode::Back:
        case KeyCode::Up:
        case KeyCode::Down:
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Enter:
        case KeyCode::M: return true;
        default: return false;
    }
}

/// Buttons the menus and the way out need whatever the player binds: never rebound.
bool isReservedButton(int sdlButton) {
    return sdlButton == SDL_CONTROLLER_BUTTON_BACK || sdlButton == SDL_CONTROLLER_BUTTON_START ||
           sdlButton == SDL_CONTROLLER_BUTTON_GUIDE || sdlButton == SDL_CONTROLLER_BUTTON_DPAD_DOWN;
}

/// SDL's name of a button ("a", "dpup"); "" for none.
std::string buttonName(int sdlButton) {
    // SDL returns null for a button it has no name for, and a std::string must not be built from
    // null.
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(sdlButton));
    return name ? name : "";
}
}  // namespace

KeyCode SdlInput::boundKeyCodeForButton(int sdlButton) {
    const KeyCode fixed = keyCodeForButton(sdlButton);
    if (isReservedButton(sdlButton)) return fixed;
    const KeyCode bound = KeyBindings::getInstance().keyFor(buttonName(sdlButton), KeyBindings::Device::Controller);
    // None means no binding for that name. A button the built-in table leaves as Other, such as a
    // stick click, can therefore still act once the player binds it.
    return bound == KeyCode::None ? fixed : bound;
}

bool SdlInput::handleButtonCapture(const SDL_Event& e) {
    const std::pair<int32_t, int> button{e.cbutton.which, e.cbutton.button};
    // Checked before the capture state, since the capture may be over by the time the release
    // arrives. An empty capturedButton_ equals no pair, and comparing the controller too lets the
    // same button on another controller through.
    if (e.type == SDL_CONTROLLERBUTTONUP && capturedButton_ == button) {
        capturedButton_.reset();
        return true;
    }
    KeyBindings& bindings = KeyBindings::getInstance();
    if (e.type != SDL_CONTROLLERBUTTONDOWN || !bindings.isCapturing() ||
        bindings.captureDevice() != KeyBindings::Device::Controller) {
        return false;
    }
    // Remembered for a reserved button as well, so the release of a press that gave up the capture
    // is swallowed too.
    capturedButton_ = button;
    // A reserved button gives no name: the capture is given up.
    const std::string name = isReservedButton(e.cbutton.button) ? "" : buttonName(e.cbutton.button);
    Director::getInstance().queueInput([name] { KeyBindings::getInstance().deliverCaptured(name); });
    return true;
}

KeyCode SdlInput::keyCodeFor(int32_t sdlKey) {
    const KeyCode fixed = defaultKeyCodeFor(sdlKey);
    // Decided before the bindings are asked, so a binding stored under a reserved key's name has
    // no effect: Escape stays Back.
    if (isReserved(fixed)) return fixed;
    const KeyCode bound = KeyBindings::getInstance().keyFor(SDL_GetKeyName(sdlKey));
    return bound == KeyCode::None ? fixed : bound;
}

bool SdlInput::handleCapture(const SDL_Event& e) {
    if (e.type == SDL_KEYUP && capturedKey_ && e.key.keysym.sym == *capturedKey_) {
        capturedKey_.reset();  // the release of the key given to the capture presses nothing either
        return true;
    }
    // Repeats are turned away because a key held since before the wait began would otherwise be
    // taken as the player's answer.
    if (e.type != SDL_KEYDOWN || e.key.repeat || !KeyBindings::getInstance().isCapturing()) return false;
    capturedKey_ = e.key.keysym.sym;
    // A reserved key gives no name, and a key none to a wait for a button: the capture is given up.
    const bool refused = isReserved(defaultKeyCodeFor(e.key.keysym.sym)) ||
                         KeyBindings::getInstance().captureDevice() == KeyBindings::Device::Controller;
    // Copied into a string at once: SDL may reuse the name's buffer on its next call, and the
    // closure runs later.
    const std::string name = refused ? "" : SDL_GetKeyName(e.key.keysym.sym);
    Director::getInstance().queueInput([name] { KeyBindings::getInstance().deliverCaptured(name); });
    return true;
}

KeyCode SdlInput::defaultKeyCodeFor(int32_t sdlKey) {
    // These are key codes, not scancodes, so the letters follow the keyboard layout and not the
    // physical position.
    switch (sdlKey) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_f: return KeyCode::F;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_s: return KeyCode::S;
        case SDLK_p: return KeyCode::P;
        case SDLK_m: return KeyCode::M;
        case SDLK_1: return KeyCode::Num1;
        case SDLK_2: return KeyCode::Num2;
        case SDLK_3: return KeyCode::Num3;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        default: return KeyCode::Other;
    }
}

Vec2 SdlInput::fromWindow(float x, float y) const {
    int w = 1, h = 1;
    // Asked for on each call, so a resized window needs no event of its own here. A size of zero
    // is raised to 1 below to give ScreenFit a positive area.
    SDL_GetWindowSize(window_, &w, &h);
    return ScreenFit::compute(design_, float(w > 0 ? w : 1), float(h > 0 ? h : 1), fit_).toDesign(x, y);
}

void SdlInput::begin(int64_t id, Vec2 design) {
    // Runs before the new touch is stored, so the old touch's end is queued ahead of the new one's
    // beginning.
    if (touches_.count(id)) end(id, design);  // a lost release: close the old touch first
    // The reference from new belongs to touches_ and is given up in end or the destructor; held
    // adds a separate one for the closure.
    Touch* touch = new Touch(int(id), design);
    touches_[id] = touch;
    RefPtr<Touch> held(touch);
    InputRecorder::noteTouch(InputRecord::Kind::TouchBegan, int(id), design);
    Director::getInstance().queueInput([held] { Director::getInstance().getEventDispatcher().dispatchTouchBegan(held); });
}

void SdlInput::move(int64_t id, Vec2 design) {
    auto it = touches_.find(id);
    // The mouse moves without a button down too; with no touch begun under this id, the motion is
    // dropped.
    if (it == touches_.end()) return;
    RefPtr<Touch> held(it->second);
    InputRecorder::noteTouch(InputRecord::Kind::TouchMoved, int(id), design);
    Director::getInstance().queueInput([held, design] {
        // Moved inside the closure and not when the event arrives: with two moves queued before
        // one step, each dispatch then sees its own position instead of both seeing the last.
        held->moveTo(design);
        Director::getInstance().getEventDispatcher().dispatchTouchMoved(held);
    });
}

void SdlInput::end(int64_t id, Vec2 design) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // Must be taken before the release below, which could otherwise destroy the touch the closure
    // needs.
    RefPtr<Touch> held(it->second);
    it->second->release();
    touches_.erase(it);
    InputRecorder::noteTouch(InputRecord::Kind::TouchEnded, int(id), design);
    Director::getInstance().queueInput([held, design] {
        // A release away from the last position updates the touch first, so listeners read the
        // final place from it; no separate moved event is dispatched.
        if (held->getLocation() != design) held->moveTo(design);
        Director::getInstance().getEventDispatcher().dispatchTouchEnded(held);
    });
}

bool SdlInput::handle(const SDL_Event& e) {
    // True means the event is of a kind dealt with here, even when it is then ignored, as a right
    // click or a repeated key is.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Fingers arrive on their own; SDL's mouse copies of them would double every touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            if (e.type == SDL_MOUSEBUTTONDOWN) begin(0, fromWindow(float(e.button.x), float(e.button.y)));
            else end(0, fromWindow(float(e.button.x), float(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) move(0, fromWindow(float(e.motion.x), float(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 1, h = 1;  // fingers come as fractions of the window
            SDL_GetWindowSize(window_, &w, &h);
            // Scaled to window coordinates first because fromWindow expects them: 0.5 across a
            // window 800 wide is 400.
            const Vec2 design = fromWindow(e.tfinger.x * float(w), e.tfinger.y * float(h));
            // Numbers go up with each new finger: after fingers 1 and 2 lift, the next is 3, and 0
            // stays the mouse's. A second down without an up keeps its number, and begin closes
            // the old touch.
            if (e.type == SDL_FINGERDOWN && !fingerIds_.count(e.tfinger.fingerId))
                fingerIds_[e.tfinger.fingerId] = nextFingerId_++;
            auto it = fingerIds_.find(e.tfinger.fingerId);
            // A motion or lift from a finger whose down was not seen has no number and is ignored.
            if (it == fingerIds_.end()) return true;
            const int id = it->second;
            if (e.type == SDL_FINGERDOWN) begin(id, design);
            else if (e.type == SDL_FINGERMOTION) move(id, design);
            else { end(id, design); fingerIds_.erase(it); }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Asked first so that the key answering a capture does not also act in the game.
            if (handleCapture(e)) return true;
            if (!e.key.repeat) queueKey(keyCodeFor(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; the removal and button events carry
            // the instance id. Hence controllers_ is keyed by the id asked for below.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // SDL counts opens of the same device, so this close undoes only the extra open
                // and the stored pointer stays valid.
                if (controllers_.count(id)) SDL_GameControllerClose(c);  // told twice about one device
                else controllers_[id] = c;
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!handleButtonCapture(e)) {
                handleControllerButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        default: return false;
    }
}

}  // namespace eng
