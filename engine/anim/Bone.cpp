/*
 * Poses an armature's bones and draws the one sprite each is showing. init builds the sprites for
 * a bone's displays; after that the animation sets a local transform and a display index,
 * updateWorldTransform chains the transform onto the parent's, and getDisplayBox and drawDisplay
 * read the result. A new pose therefore moves nothing until the world transform is recomputed.
 */
#include "engine/anim/Bone.h"

#include <cmath>

#include "engine/render/Sprite.h"

namespace eng {
namespace {

constexpr float kOpaque = 255.0f;

/// translate × rotate (clockwise) × scale, as the node transforms compose.
AffineTransform localTransform(const BoneTransform& t) {
    const auto [c, s] = cosSinOfDegrees(t.rotation);
    // At 90 degrees with scale 1, c is 0 and s is 1, so the x axis (1, 0) maps to (0, -1):
    // clockwise with y pointing up.
    return {c * t.scaleX, -s * t.scaleX, s * t.scaleY, c * t.scaleY, t.x, t.y};
}

}  // namespace

Bone* Bone::create(const BoneData& data, Bone* parent, const std::string& armatureName) {
    return createAutoreleased<Bone>(data, parent, armatureName);
}

bool Bone::init(const BoneData& data, Bone* parent, const std::string& /*armatureName*/) {
    data_ = &data;
    parentBone_ = parent;
    setName(data.name);
    transform_ = data.rest;
    for (const DisplayData& d : data.displays) {
        // A missing frame or image is logged by the sprite factory; the bone then shows nothing.
        Sprite* sprite = d.frameName.empty() ? Sprite::create(d.imageFile) : Sprite::createWithSpriteFrameName(d.frameName);
        if (sprite) {
            sprite->setAnchorPoint(Vec2(d.anchorX, d.anchorY));
            sprite->setPosition(Vec2(d.x, d.y));
        }
        // A sprite that failed to load still takes its slot, so display indexes keep matching
        // data.displays.
        displays_.emplace_back(sprite);
    }
    return true;
}

void Bone::changeDisplayWithIndex(int index) { displayIndex_ = index; }

Sprite* Bone::getDisplayRenderNode() const {
    if (displayIndex_ < 0 || static_cast<size_t>(displayIndex_) >= displays_.size()) return nullptr;
    return displays_[static_cast<size_t>(displayIndex_)].get();
}

void Bone::updateWorldTransform() {
    const AffineTransform local = localTransform(transform_);
    world_ = parentBone_ ? local.concat(parentBone_->world_) : local;
}

bool Bone::getDisplayBox(Rect& out) const {
    const Sprite* sprite = getDisplayRenderNode();
    if (!sprite || !isVisible() || transform_.opacity <= 0) return false;
    const Size size = sprite->getContentSize();
    out = sprite->getNodeToParentTransform().concat(world_).apply(Rect(0, 0, size.width, size.height));
    return true;
}

void Bone::drawDisplay(Renderer& renderer, const AffineTransform& skeletonToScreen, uint8_t opacity) {
    Sprite* sprite = getDisplayRenderNode();
    if (!sprite || !isVisible()) return;
    // Both opacities run up to 255, so their product is scaled back: 128 with 128 gives 64.
    sprite->setOpacity(static_cast<uint8_t>(std::lround(transform_.opacity * static_cast<float>(opacity) / kOpaque)));
    sprite->visit(renderer, world_.concat(skeletonToScreen), kOpaque);
}

}  // namespace eng
