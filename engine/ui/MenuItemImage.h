#pragma once
#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace eng {

class SpriteFrame;

/// A MenuItemSprite whose images are sprites made from pictures given by name.
class MenuItemImage final : public MenuItemSprite {
public:
    /// Pictures by name: a cached sprite frame of that name, else an image file. nullptr when the
    /// normal picture is missing (one log line); a missing selected or disabled picture is left out.
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const Callback& callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const Callback& callback);
    /// Pictures that must be cached sprite frames; nullptr when the normal frame is missing.
    static MenuItemImage* createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                                    const Callback& callback);
    static MenuItemImage* createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                                    const std::string& disabled, const Callback& callback);

    /// Replaces one picture by a sprite of `frame`; nullptr is ignored.
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
    /// Replaces one picture by name, as `create` resolves names; a missing picture changes nothing.
    void setNormalImage(const std::string& name);
    void setSelectedImage(const std::string& name);
    void setDisabledImage(const std::string& name);
    using MenuItemSprite::setDisabledImage;
    using MenuItemSprite::setNormalImage;
    using MenuItemSprite::setSelectedImage;
};

}  // namespace eng
