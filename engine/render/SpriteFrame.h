#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace eng {

/// A picture inside a texture: the trimmed rectangle in design units (origin top-left, size
/// as the picture stands, i.e. before a 90° rotation in the atlas), whether it is stored rotated
/// 90° clockwise, the offset of the trimmed centre from the untrimmed centre (y up), and the
/// untrimmed size. Retains its texture.
class SpriteFrame final : public Ref {
public:
    /// Autoreleased; nullptr without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    /// The whole-rectangle frame (no trim, no rotation).
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
