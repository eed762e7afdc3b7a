/*
 * Turns a picture name into a sprite, trying the sprite frame cache first and an image file after
 * that.
 */
#include "engine/ui/UiSprites.h"

#include "engine/render/SpriteFrameCache.h"

namespace eng {

Sprite* createSpriteFromFrameOrFile(const std::string& name) {
    if (name.empty()) return nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().findSpriteFrame(name)) {
        return Sprite::createWithSpriteFrame(frame);
    }
    return Sprite::create(name);
}

}  // namespace eng
