/*
 * Turns a circling finger into a value and shows that value as a filled pie and a rotated thumb. A
 * touch claimed inside the dial's circle changes nothing by itself; each move adds the angle swept
 * since the previous point through setValue, which clamps it and calls layoutForValue back. Until
 * init has set progress_ there is nothing to lay out.
 */
#include "engine/ui/ControlPotentiometer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/UiSprites.h"

namespace eng {

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}

ControlPotentiometer* ControlPotentiometer::create(const std::string& track, const std::string& progress,
                                                   const std::string& thumb) {
    Sprite* t = createSpriteFromFrameOrFile(track);
    Sprite* p = createSpriteFromFrameOrFile(progress);
    if (!t || !p) return nullptr;
    return create(t, p, createSpriteFromFrameOrFile(thumb));
}

ControlPotentiometer* ControlPotentiometer::create(Sprite* track, Sprite* progress, Sprite* thumb) {
    return createAutoreleased<ControlPotentiometer>(track, progress, thumb);
}

bool ControlPotentiometer::init(Sprite* track, Sprite* progress, Sprite* thumb) {
    if (!track || !progress || !Control::init()) return false;
    RadialProgress* radial = RadialProgress::create(progress);
    if (!radial) return false;
    track_ = track;
    progress_ = radial;
    thumb_ = thumb;
    const Size size = track->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    setContentSize(size);
    for (Node* part : {static_cast<Node*>(track), static_cast<Node*>(radial), static_cast<Node*>(thumb)}) {
        if (!part) continue;
        part->setAnchorPoint(Vec2(0.5f, 0.5f));
        part->setPosition(centre);
        addChild(part);
    }
    layoutForValue();
    return true;
}

void ControlPotentiometer::layoutForValue() {
    if (!progress_) return;  // before init
    const float fraction = getFraction();
    progress_->setPercentage(fraction * 100.0f);
    if (thumb_) thumb_->setRotation(fraction * 360.0f);
}

bool ControlPotentiometer::touchBegan(const Vec2& local) {
    const Size size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    // A 100 by 80 track catches touches within 40 of its centre, so the corners stay free.
    return local.distance(centre) <= std::min(size.width, size.height) / 2;
}

void ControlPotentiometer::touchMoved(const Vec2& local, const Vec2& previousLocal) {
    const Size size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    const Vec2 a = previousLocal - centre, b = local - centre;
    // A point exactly on the centre has no direction, so that step adds no turn.
    if (a.length() == 0 || b.length() == 0) return;
    // signed turn from a to b, clockwise positive (the dial fills clockwise)
    const float turn = -std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * kRadToDeg;
    // atan2 gives the shorter way round, whatever the distance from the centre. From (10, 0) to
    // (0, -10) the cross product is -100 and the dot product 0, so turn is +90 and a range of 0..1
    // gains 0.25.
    setValue(getValue() + turn / 360.0f * (getMaximumValue() - getMinimumValue()));
}

}  // namespace eng
