#pragma once
#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace eng {

/// A button of a picture (sprite frame or file, stretched to `size`) with its words drawn over
/// it in the label font, so one picture serves every language. Without the picture the button
/// is its words over an empty box of that size.
class CaptionButton final : public MenuItemSprite {
public:
    static constexpr int kCaptionTag = 9001;

    /// nullptr on failure; autoreleased. `pressed` shows while pressed (may be empty).
    static CaptionButton* create(const std::string& caption, const std::string& normal, const std::string& pressed,
                                 Size size, float fontSize, const Callback& callback);
    bool init(const std::string& caption, const std::string& normal, const std::string& pressed, Size size,
              float fontSize, const Callback& callback);

    void setCaption(const std::string& caption);
    const std::string& getCaption() const { return caption_; }
    /// Other pictures for the same button (an on/off switch shows its state so).
    void setPictures(const std::string& normal, const std::string& pressed);

private:
    Node* picture(const std::string& name) const;

    std::string caption_;
    Size size_;
    float fontSize_ = 0;
};

}  // namespace eng
