/*
 * Makes sprites from image files, cached frames or textures and draws each as a single quad. Files
 * and textures go through initWithTexture, frames through setSpriteFrame; both end in the
 * three-argument setTextureRect, which sets rectangle, rotation and content size together. draw
 * then centres the trimmed rectangle in the content box, shifts it by the trim offset and sends it
 * to the renderer.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturedQuad.h"

namespace eng {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = new Sprite();
    // Only a sprite that initialised is autoreleased; a failed one was never handed over and is
    // deleted directly. The factories below follow the same pattern.
    if (s->initWithFile(file)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* s = new Sprite();
    if (s->initWithFile(file, rect)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = new Sprite();
    if (s->initWithSpriteFrameName(name)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = new Sprite();
    if (s->initWithSpriteFrame(frame)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Checked here because the texture's size is read before initWithTexture can test for null.
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Sprite* s = new Sprite();
    if (s->initWithTexture(texture, rect, rotated)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture && initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    // A missing name arrives as nullptr, which initWithSpriteFrame turns into false.
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    texture_ = texture;
    // Passing the rectangle's own size as the untrimmed size means no trim.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Has to follow setTextureRect, which clears the offset.
    offset_ = frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // Only a sprite whose rectangle is still zero-sized takes the whole texture. With nullptr the
    // rectangle stays and draw falls back to a plain box.
    if (texture && rect_.size == Size()) setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    // Drops the trim of an earlier frame, which would otherwise shift the new rectangle.
    offset_ = Vec2();
    setContentSize(untrimmedSize);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const Color3B& c = getColor();
    const Color4B color{c.r, c.g, c.b, opacity};
    const Size& box = getContentSize();
    // Flipping mirrors the picture within its untrimmed box, so the trim offset changes sign on
    // that axis.
    const Vec2 offset(flipX_ ? -offset_.x : offset_.x, flipY_ ? -offset_.y : offset_.y);
    // A 60 x 40 rectangle in a 100 x 80 box with offset (5, -10) lands at (20 + 5, 20 - 10) = (25,
    // 10). The drawn size is the rectangle's, so changing the content size moves the picture but
    // does not stretch it.
    const Rect dest((box.width - rect_.size.width) * 0.5f + offset.x, (box.height - rect_.size.height) * 0.5f + offset.y,
                    rect_.size.width, rect_.size.height);
    if (!texture_) {
        // The plain box is drawn with the default Alpha mode; blend_ applies only to textured
        // quads.
        renderer.drawSolidRect(transform, dest, color);
        return;
    }
    Vertex quad[4];
    buildTexturedQuad(quad, transform, dest, *texture_, rect_, rotated_, flipX_, flipY_, color);
    renderer.drawQuad(texture_.get(), quad, blend_);
}

}  // namespace eng
