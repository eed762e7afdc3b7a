#pragma once
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Control.h"
#include "engine/ui/RadialProgress.h"

namespace eng {

/// A circular dial: a track, a radial progress (a pie of the progress picture from 12 o'clock
/// clockwise, a full turn at the maximum) and a thumb turned with the value. The value runs from
/// 0 to the maximum; circling a finger around the centre turns it while enabled. Content size
/// is the track's size.
class ControlPotentiometer final : public Control {
public:
    /// Each picture is a cached sprite frame or an image file. nullptr when the track or the
    /// progress picture is missing; a missing thumb is left out.
    static ControlPotentiometer* create(const std::string& track, const std::string& progress, const std::string& thumb);
    static ControlPotentiometer* create(Sprite* track, Sprite* progress, Sprite* thumb);
    bool init(Sprite* track, Sprite* progress, Sprite* thumb);

    Sprite* getTrackSprite() const { return track_; }
    RadialProgress* getProgressTimer() const { return progress_; }
    /// nullptr when the dial has no thumb.
    Sprite* getThumbSprite() const { return thumb_; }

protected:
    void layoutForValue() override;
    bool touchBegan(const Vec2& local) override;
    void touchMoved(const Vec2& local, const Vec2& previousLocal) override;

private:
    // children; the parent link retains them
    Sprite* track_ = nullptr;
    RadialProgress* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
};

}  // namespace eng
