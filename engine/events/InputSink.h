#pragma once
#include "engine/base/Geometry.h"

namespace eng {

/// Somewhere to send a finger's touches without knowing the platform: the headless driver
/// queues them into the director (and the recorder writes them down). Locations are design
/// units, origin bottom-left.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void touchBegin(int id, Vec2 location) = 0;
    virtual void touchEnd(int id, Vec2 location) = 0;
    /// Touch began and ended at one point, both handled in the next frame.
    void tap(Vec2 location, int id = 0) {
        touchBegin(id, location);
        touchEnd(id, location);
    }
};

}  // namespace eng
