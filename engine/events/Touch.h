#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

/// One finger (or the mouse). Locations are in design units, origin bottom-left.
class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), location_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 location) { previous_ = location_; location_ = location; }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

/// Event passed alongside a touch; listeners may ignore it.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
private:
    bool stopped_ = false;
};

/// Keyboard keys, then game-controller buttons by position (south is the bottom face button
/// whatever its label). Recordings store a key by its number: a new key goes at the end, and
/// kLastKeyCode follows it.
enum class KeyCode {
    None, Back, Escape, Space, Up, Down, Left, Right, F, RightShift, S, P, Num1, Num2, Num3, Enter, Other, M,
    PadSouth, PadEast, PadWest, PadNorth, PadUp, PadDown, PadLeft, PadRight, PadLeftShoulder, PadRightShoulder, PadStart
};
inline constexpr KeyCode kLastKeyCode = KeyCode::PadStart;

}  // namespace eng
