/*
 * Builds a menu item from stretched pictures and lays a text label over them. The init step stores
 * the size and font size, hands the pictures to the base item, then adds the caption. Later calls
 * can replace the caption or the pictures separately, working from those stored values.
 */
#include "engine/ui/CaptionButton.h"

#include "engine/render/Label.h"
#include "engine/ui/UiSprites.h"

namespace eng {
namespace {
constexpr Color3B kCaptionColor{255, 255, 255};
constexpr float kCaptionMargin = 8;  // units kept free at each side of the words
constexpr float kCaptionRise = 2;    // the pictures' faces sit above their 3-D edge
}  // namespace

CaptionButton* CaptionButton::create(const std::string& caption, const std::string& normal, const std::string& pressed,
                                     Size size, float fontSize, const Callback& callback) {
    return createAutoreleased<CaptionButton>(caption, normal, pressed, size, fontSize, callback);
}

bool CaptionButton::init(const std::string& caption, const std::string& normal, const std::string& pressed, Size size,
                         float fontSize, const Callback& callback) {
    // Set before the base init, because the pictures built for that call already take their size
    // from this field.
    size_ = size;
    fontSize_ = fontSize;
    if (!MenuItemSprite::init(picture(normal), pressed.empty() ? nullptr : picture(pressed), nullptr, callback)) {
        return false;
    }
    setCaption(caption);
    return true;
}

Node* CaptionButton::picture(const std::string& name) const {
    // A box of the button's size holds the stretched picture: the item takes its drawn size.
    Node* box = Node::create();
    box->setContentSize(size_);
    if (Sprite* sprite = createSpriteFromFrameOrFile(name)) {
        const Size own = sprite->getContentSize();
        // A sprite with a zero side keeps its scale, since the division needs both sides above
        // zero; a 100 x 50 picture on a 200 x 60 button gets scales 2 and 1.2.
        if (own.width > 0 && own.height > 0) {
            sprite->setScaleX(size_.width / own.width);
            sprite->setScaleY(size_.height / own.height);
        }
        sprite->setPosition(size_.width / 2, size_.height / 2);
        box->addChild(sprite);
    }
    return box;
}

void CaptionButton::setCaption(const std::string& caption) {
    caption_ = caption;
    // The old label goes before the empty check, so an empty caption also clears the words already
    // shown.
    if (Node* old = getChildByTag(kCaptionTag)) old->removeFromParent();
    if (caption.empty()) return;  // a picture alone (a symbol)
    Label* words = Label::createWithSystemFont(caption, "", fontSize_);
    if (!words) return;
    words->setColor(kCaptionColor);
    // A button 200 units wide leaves 184 for the words.
    shrinkToWidth(*words, size_.width - 2 * kCaptionMargin);
    words->setPosition(size_.width / 2, size_.height / 2 + kCaptionRise);
    addChild(words, 5, kCaptionTag);
}

void CaptionButton::setPictures(const std::string& normal, const std::string& pressed) {
    setNormalImage(picture(normal));
    setSelectedImage(pressed.empty() ? nullptr : picture(pressed));
}

}  // namespace eng
