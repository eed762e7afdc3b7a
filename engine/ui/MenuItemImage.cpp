/*
 * Builds image buttons from picture names and swaps their pictures later. One pair of factories
 * accepts a cached frame or an image file, the other looks only in the frame cache; the shorter
 * overload of each pair forwards to the longer. The setters make a new sprite and hand it to the
 * setter that takes a Sprite pointer.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/UiSprites.h"

namespace eng {
namespace {

Sprite* frameSprite(const std::string& name) {
    // An empty name stands for no picture, and the cache is not asked.
    if (name.empty()) return nullptr;
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const Callback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    Sprite* n = createSpriteFromFrameOrFile(normal);
    // Only the normal picture is required; the selected and disabled ones may be null and are
    // passed on as such.
    if (!n) return nullptr;
    return createAutoreleased<MenuItemImage>(n, createSpriteFromFrameOrFile(selected),
                                             createSpriteFromFrameOrFile(disabled), callback);
}

MenuItemImage* MenuItemImage::createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                                        const Callback& callback) {
    return createWithSpriteFrameName(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                                        const std::string& disabled, const Callback& callback) {
    Sprite* n = frameSprite(normal);
    // A name that exists only as a file fails here, since no file is tried.
    if (!n) return nullptr;
    return createAutoreleased<MenuItemImage>(n, frameSprite(selected), frameSprite(disabled), callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the present picture in place; it does not clear it.
    if (frame) setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (frame) setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (frame) setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setNormalImage(const std::string& name) {
    // The Sprite pointer selects the other overload, so this does not call itself. A name that
    // yields no sprite keeps the old picture.
    if (Sprite* s = createSpriteFromFrameOrFile(name)) setNormalImage(s);
}

void MenuItemImage::setSelectedImage(const std::string& name) {
    if (Sprite* s = createSpriteFromFrameOrFile(name)) setSelectedImage(s);
}

void MenuItemImage::setDisabledImage(const std::string& name) {
    if (Sprite* s = createSpriteFromFrameOrFile(name)) setDisabledImage(s);
}

}  // namespace eng
