/*
 * Draws one sprite frame as up to nine quads so that its border keeps its size while the middle
 * stretches. The factories lead to init, which stores the frame and then derives the cap insets
 * and the starting content size from it. At draw time slice() cuts the picture's width and height
 * into three spans each and works out their drawn lengths for the current content size; draw then
 * pairs every column with every row. Nothing is cached between draws, so a new size or new insets
 * show at the next one.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturedQuad.h"

namespace eng {
namespace {

// Three spans [0, a), [a, a + b), [a + b, total) of a picture edge, and the drawn lengths
// of the same spans for a target length.
struct Slices {
    // Picture pixels; the three add up to `total`.
    float src[3];
    float dst[3];
};

// Both clamps keep the spans from going negative when the insets reach past the picture; the
// second depends on the first, since the middle may only use what `first` leaves.
Slices slice(float total, float capStart, float capLength, float target) {
    const float first = std::clamp(capStart, 0.0f, total);
    const float middle = std::clamp(capLength, 0.0f, total - first);
    const float last = total - first - middle;
    Slices s{{first, middle, last}, {first, 0, last}};
    // The length that does not stretch. With caps of 10 and 10, a target of 100 gives the middle
    // 80; a target of 5 gives each cap 10 * 5 / 20 = 2.5 and the middle 0. The test for caps > 0
    // prevents a division by zero.
    const float caps = first + last;
    if (target >= caps) {
        s.dst[1] = target - caps;
    } else if (caps > 0) {
        // too small for the caps: they shrink together, the middle vanishes
        s.dst[0] = first * target / caps;
        s.dst[2] = last * target / caps;
    }
    return s;
}

}  // namespace

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    // An empty rectangle asks setCapInsets for the default thirds.
    return createWithSpriteFrameName(name, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame, capInsets) : nullptr;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect()); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    // Wraps the whole image in an unrotated frame, so files and atlas pictures share one drawing
    // path.
    return createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, size.width, size.height)), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createWithSpriteFrame(frame, Rect()); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    return createAutoreleased<Scale9Sprite>(frame, capInsets);
}

bool Scale9Sprite::init(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !Node::init()) return false;
    // Must come before the calls below: the insets and the content size are measured on this
    // frame, and without it getOriginalSize is zero.
    frame_ = frame;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCapInsets(capInsets);
    setContentSize(getOriginalSize());
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const Size picture = getOriginalSize();
    // Both sides must be positive, otherwise thirds are used: a 90 x 60 picture gets the centre
    // (30, 20, 30, 20).
    capInsets_ = capInsets.size.width > 0 && capInsets.size.height > 0
                     ? capInsets
                     : Rect(picture.width / 3, picture.height / 3, picture.width / 3, picture.height / 3);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    // Runs after the new frame is stored, so the thirds are those of the new picture.
    setCapInsets(Rect());
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    if (!frame_ || !frame_->getTexture()) return;
    const Rect& frameRect = frame_->getRect();
    const Size picture = frameRect.size;
    const Size target = getContentSize();
    const Slices cols = slice(picture.width, capInsets_.getMinX(), capInsets_.size.width, target.width);
    const Slices rows = slice(picture.height, capInsets_.getMinY(), capInsets_.size.height, target.height);
    const Color3B& c = getColor();
    const Color4B colour{c.r, c.g, c.b, opacity};
    // In a rotated frame the picture's x runs down the texture and its y runs from right to left.
    // For a frame at x = 100 with picture height 40, a top row 10 high starts at 100 + 40 - 0 - 10
    // = 130.
    const bool rotated = frame_->isRotated();

    // rows run top-down in the picture and are drawn from the top of the box downwards
    float srcY = 0, dstTop = target.height;
    for (int r = 0; r < 3; ++r) {
        float srcX = 0, dstX = 0;
        for (int k = 0; k < 3; ++k) {
            const float sw = cols.src[k], sh = rows.src[r], dw = cols.dst[k], dh = rows.dst[r];
            // Spans without length, in the picture or on screen, yield no quad; the positions
            // below still advance.
            if (sw > 0 && sh > 0 && dw > 0 && dh > 0) {
                // a picture turned clockwise in the atlas: its top-down rows run right to left
                const Rect source = rotated ? Rect(frameRect.getMinX() + picture.height - srcY - sh,
                                                   frameRect.getMinY() + srcX, sw, sh)
                                            : Rect(frameRect.getMinX() + srcX, frameRect.getMinY() + srcY, sw, sh);
                Vertex quad[4];
                // dstTop is the row's upper edge while the rectangle starts at its lower one,
                // hence dstTop - dh.
                buildTexturedQuad(quad, transform, Rect(dstX, dstTop - dh, dw, dh), *frame_->getTexture(), source,
                                  rotated, false, false, colour);
                renderer.drawQuad(frame_->getTexture(), quad);
            }
            srcX += sw;
            dstX += dw;
        }
        srcY += rows.src[r];
        dstTop -= rows.dst[r];
    }
}

}  // namespace eng
