#pragma once
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Control.h"

namespace eng {

/// A horizontal bar: a background, a progress picture shown from its left edge up to the value
/// (the picture is cut, not squeezed), and a thumb at the value. Dragging moves the thumb while
/// enabled. Content size is the background's size; the progress sprite starts at the left
/// edge and may be moved by the caller (its position is kept).
class ControlSlider final : public Control {
public:
    /// Each picture is a cached sprite frame or an image file. nullptr when the background or
    /// the progress picture is missing; a missing thumb is left out.
    static ControlSlider* create(const std::string& background, const std::string& progress, const std::string& thumb);
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    bool init(Sprite* background, Sprite* progress, Sprite* thumb);

    Sprite* getBackgroundSprite() const { return background_; }
    Sprite* getProgressSprite() const { return progress_; }
    /// nullptr when the slider has no thumb.
    Sprite* getThumbSprite() const { return thumb_; }

protected:
    void layoutForValue() override;
    bool touchBegan(const Vec2& local) override;
    void touchMoved(const Vec2& local, const Vec2& previousLocal) override;
    void touchEnded(const Vec2& local) override;

private:
    /// The value under x (node space).
    float valueAt(float x) const;

    // children; the parent link retains them
    Sprite* background_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    Rect progressRect_;  // the whole progress picture in its texture
    bool progressRotated_ = false;
};

}  // namespace eng
