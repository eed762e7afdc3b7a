#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/app/ScreenFit.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace eng {

/// Turns SDL input into the director's input queue: the mouse (touch id 0) and each finger
/// (ids from 1) become touches in design units; keys become KeyCodes (Escape and the Android
/// back key are KeyCode::Back). Game controllers are opened as they are plugged in; their
/// buttons become the Pad KeyCodes by position (Back/Select is KeyCode::Back), and the buttons
/// held on a controller that is pulled out are released. The player's key and button bindings
/// (eng::KeyBindings, by SDL's key and button names) come before the built-in tables, except
/// for the keys and buttons the menus and the way out need (Back, Start, the D-pad's down);
/// while a binding waits for a key or a button the next one goes to it.
/// Dispatch happens at the start of the next logic step.
class SdlInput final {
public:
    explicit SdlInput(SDL_Window* window, Size designSize) : window_(window), design_(designSize) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Handles one event; false when it is not input.
    bool handle(const SDL_Event& event);
    /// The KeyCode of an SDL key code, the player's bindings included.
    static KeyCode keyCodeFor(int32_t sdlKey);
    /// The KeyCode of an SDL key code by the built-in table alone.
    static KeyCode defaultKeyCodeFor(int32_t sdlKey);
    /// The KeyCode of an SDL game-controller button; KeyCode::Other for one the game leaves alone.
    static KeyCode keyCodeForButton(int sdlButton);
    /// The same with the player's button bindings.
    static KeyCode boundKeyCodeForButton(int sdlButton);
    /// How the window shows the design area, so touches land where the picture is.
    void setFit(FitMode mode) { fit_ = mode; }
    /// Controllers open now.
    size_t controllerCount() const { return controllers_.size(); }
    /// The controller in use: the one whose button was pressed last, else the first open; nullptr for none.
    _SDL_GameController* controllerInUse() const;

private:
    void begin(int64_t id, Vec2 design);
    void move(int64_t id, Vec2 design);
    void end(int64_t id, Vec2 design);
    Vec2 fromWindow(float x, float y) const;
    void queueKey(KeyCode key, bool pressed);
    /// A key or button down or up that belongs to a pending capture; true when it was one.
    bool handleCapture(const SDL_Event& event);
    bool handleButtonCapture(const SDL_Event& event);
    void handleControllerButton(int32_t controller, int sdlButton, bool pressed);
    void closeController(int32_t controller);

    SDL_Window* window_;  // not owned
    Size design_;
    FitMode fit_ = FitMode::Exact;
    std::map<int64_t, Touch*> touches_;  // retained; keyed by 0 for the mouse, finger id + 1 otherwise
    std::map<int64_t, int> fingerIds_;   // SDL finger → our touch id
    int nextFingerId_ = 1;
    std::map<int32_t, _SDL_GameController*> controllers_;  // owned; keyed by joystick instance id
    std::map<int32_t, std::set<KeyCode>> held_;             // buttons down, per controller
    std::optional<int32_t> capturedKey_;                    // given to a capture; its release is eaten
    std::optional<std::pair<int32_t, int>> capturedButton_;  // controller and button, likewise
    std::optional<int32_t> lastPressed_;                    // the controller of the latest button press
};

}  // namespace eng
