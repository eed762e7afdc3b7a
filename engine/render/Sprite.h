#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

/// A textured rectangle. Content size is the untrimmed size of what it shows; anchor (0.5, 0.5).
/// Retains its texture and frame. Without a texture it draws its texture rectangle in its
/// colour (a plain coloured box). The `create` functions return nullptr (one log line naming the
/// file or frame) when the picture is missing.
class Sprite : public Node {
public:
    /// An empty sprite (no texture, zero size).
    static Sprite* create();
    /// The whole image file.
    static Sprite* create(const std::string& file);
    /// The rectangle `rect` (design units, origin top-left) of an image file.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    Sprite();
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    /// Shows `frame` (texture, rectangle, trim) and takes its untrimmed size. nullptr is ignored.
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows the cached frame `name`; a missing name logs one line and changes nothing.
    void setSpriteFrame(const std::string& name);
    /// The frame last set, or nullptr when the sprite was made from a texture rectangle.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// Replaces the texture, keeping the rectangle (a sprite without one takes the whole texture).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    /// Shows `rect` of the texture untrimmed; content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    /// Shows `rect` (stored turned when `rotated`) centred in an untrimmed box of `untrimmedSize`.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;

private:
    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;             // texture pixels, origin top-left
    bool rotated_ = false;
    Vec2 offset_;           // trimmed centre from untrimmed centre, y up
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace eng
