#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/scene/Director.h"
#include "platform/record/InputRecorder.h"

namespace eng {

SdlInput::~SdlInput() {
    for (auto& [id, touch] : touches_) touch->release();
}

KeyCode SdlInput::keyCodeFor(int32_t sdlKey) {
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

Vec2 SdlInput::fromWindow(int x, int y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(x) / float(w > 0 ? w : 1) * design_.width, (1.0f - float(y) / float(h > 0 ? h : 1)) * design_.height};
}

void SdlInput::begin(int64_t id, Vec2 design) {
    if (touches_.count(id)) end(id, design);  // a lost release: close the old touch first
    Touch* touch = new Touch(int(id), design);
    touches_[id] = touch;
    RefPtr<Touch> held(touch);
    InputRecorder::noteTouch(InputRecord::Kind::TouchBegan, int(id), design);
    Director::getInstance().queueInput([held] { Director::getInstance().getEventDispatcher().dispatchTouchBegan(held); });
}

void SdlInput::move(int64_t id, Vec2 design) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> held(it->second);
    InputRecorder::noteTouch(InputRecord::Kind::TouchMoved, int(id), design);
    Director::getInstance().queueInput([held, design] {
        held->moveTo(design);
        Director::getInstance().getEventDispatcher().dispatchTouchMoved(held);
    });
}

void SdlInput::end(int64_t id, Vec2 design) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> held(it->second);
    it->second->release();
    touches_.erase(it);
    InputRecorder::noteTouch(InputRecord::Kind::TouchEnded, int(id), design);
    Director::getInstance().queueInput([held, design] {
        if (held->getLocation() != design) held->moveTo(design);
        Director::getInstance().getEventDispatcher().dispatchTouchEnded(held);
    });
}

bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Fingers arrive on their own; SDL's mouse copies of them would double every touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            if (e.type == SDL_MOUSEBUTTONDOWN) begin(0, fromWindow(e.button.x, e.button.y));
            else end(0, fromWindow(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) move(0, fromWindow(e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 design{e.tfinger.x * design_.width, (1.0f - e.tfinger.y) * design_.height};
            if (e.type == SDL_FINGERDOWN && !fingerIds_.count(e.tfinger.fingerId))
                fingerIds_[e.tfinger.fingerId] = nextFingerId_++;
            auto it = fingerIds_.find(e.tfinger.fingerId);
            if (it == fingerIds_.end()) return true;
            const int id = it->second;
            if (e.type == SDL_FINGERDOWN) begin(id, design);
            else if (e.type == SDL_FINGERMOTION) move(id, design);
            else { end(id, design); fingerIds_.erase(it); }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;
            const KeyCode key = keyCodeFor(e.key.keysym.sym);
            const bool pressed = e.type == SDL_KEYDOWN;
            InputRecorder::noteKey(pressed ? InputRecord::Kind::KeyPressed : InputRecord::Kind::KeyReleased, key);
            Director::getInstance().queueInput([key, pressed] {
                EventDispatcher& events = Director::getInstance().getEventDispatcher();
                if (pressed) events.dispatchKeyPressed(key);
                else events.dispatchKeyReleased(key);
            });
            return true;
        }
        default: return false;
    }
}

}  // namespace eng
