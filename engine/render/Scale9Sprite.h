#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace eng {

/// A stretchable picture cut in nine by its cap insets: the four corners keep their pixel size,
/// the edges stretch along their length and the centre both ways, so any preferred size shows
/// the same border. When the preferred size is smaller than the two corners together, the
/// corners shrink in proportion. Anchor (0.5, 0.5); content size is the preferred size.
class Scale9Sprite final : public Node {
public:
    /// From a cached sprite frame; nullptr (one log line) when the frame is missing.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    /// From an image file; nullptr (one log line) when it cannot be loaded.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    /// `capInsets` is the centre rectangle in the picture's pixels (origin top-left); an empty
    /// rectangle means a third of the picture on each side.
    bool init(SpriteFrame* frame, const Rect& capInsets);

    /// Size to draw at, in design units.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    /// The picture's own size (what a plain sprite of the frame would be).
    Size getOriginalSize() const { return frame_ ? frame_->getRect().size : Size(); }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// Shows another picture, keeping the preferred size; the insets reset to thirds.
    void setSpriteFrame(SpriteFrame* frame);

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;  // picture pixels, origin top-left
};

}  // namespace eng
