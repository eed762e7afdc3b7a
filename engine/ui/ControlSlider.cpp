/*
 * Maps a horizontal position to a value and back. Touches go through valueAt into setValue, whose
 * call to layoutForValue recuts the progress picture and moves the thumb, so a press on the bar
 * makes the value jump there at once. init saves the uncut picture rectangle, and each later cut
 * is taken from it.
 */
#include "engine/ui/ControlSlider.h"

#include <algorithm>

#include "engine/ui/UiSprites.h"

namespace eng {

namespace {
constexpr float kTouchMargin = 10.0f;  // design units around the bar that still catch a drag
}

ControlSlider* ControlSlider::create(const std::string& background, const std::string& progress,
                                     const std::string& thumb) {
    Sprite* bg = createSpriteFromFrameOrFile(background);
    Sprite* bar = createSpriteFromFrameOrFile(progress);
    if (!bg || !bar) return nullptr;
    return create(bg, bar, createSpriteFromFrameOrFile(thumb));
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    return createAutoreleased<ControlSlider>(background, progress, thumb);
}

bool ControlSlider::init(Sprite* background, Sprite* progress, Sprite* thumb) {
    if (!background || !progress || !Control::init()) return false;
    background_ = background;
    progress_ = progress;
    thumb_ = thumb;
    // Read before the first layout: afterwards the sprite's own rectangle is the cut one, and the
    // bar could not grow back.
    progressRect_ = progress->getTextureRect();
    progressRotated_ = progress->isTextureRectRotated();

    const Size size = background->getContentSize();
    setContentSize(size);
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(Vec2(size.width / 2, size.height / 2));
    addChild(background);
    // Anchored at the left edge, so a narrower cut shrinks from the right.
    progress->setAnchorPoint(Vec2(0, 0.5f));
    progress->setPosition(Vec2(0, size.height / 2));
    addChild(progress);
    if (thumb) {
        thumb->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(thumb);
    }
    layoutForValue();
    return true;
}

void ControlSlider::layoutForValue() {
    if (!progress_) return;  // before init
    const float fraction = getFraction();
    // the left part of the picture, as the picture stands (the rotation flag maps it in the atlas)
    const float shown = progressRect_.size.width * fraction;
    progress_->setTextureRect(Rect(progressRect_.origin, Size(shown, progressRect_.size.height)), progressRotated_,
                              Size(shown, progressRect_.size.height));
    if (thumb_) thumb_->setPosition(Vec2(getContentSize().width * fraction, getContentSize().height / 2));
}

float ControlSlider::valueAt(float x) const {
    const float width = getContentSize().width;
    // On a bar 200 wide with a range of 0..10, x = 50 gives 2.5 and x = -8 gives 0. A bar without
    // width yields the minimum instead of a division by zero.
    const float fraction = width > 0 ? std::clamp(x / width, 0.0f, 1.0f) : 0.0f;
    return getMinimumValue() + fraction * (getMaximumValue() - getMinimumValue());
}

bool ControlSlider::touchBegan(const Vec2& local) {
    const Size size = getContentSize();
    const Rect area(-kTouchMargin, -kTouchMargin, size.width + 2 * kTouchMargin, size.height + 2 * kTouchMargin);
    if (!area.containsPoint(local)) return false;
    setValue(valueAt(local.x));
    return true;
}

void ControlSlider::touchMoved(const Vec2& local, const Vec2&) { setValue(valueAt(local.x)); }

// A release where the last move ended sets the same value again, and setValue then skips the
// callback.
void ControlSlider::touchEnded(const Vec2& local) { setValue(valueAt(local.x)); }

}  // namespace eng
