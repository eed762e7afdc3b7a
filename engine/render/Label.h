#pragma once
#include <string>
#include <vector>

#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

/// A text node, either in a bitmap font (.fnt) or in a system/TTF font. Content size follows
/// the text: the widest line by the line count times the line height. Lines break at '\n'.
/// Anchor (0.5, 0.5). The colour tints the glyphs.
class Label final : public Node {
public:
    /// nullptr (one log line) when the font or one of its pages cannot be loaded.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text);
    /// `fontName` is a font file or a family name (the configured default font is used);
    /// `fontSize` in design units. nullptr (one log line) when no font can be opened.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

    Label();
    bool initWithBMFont(const std::string& fntFile, const std::string& text);
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;

    /// Output pixels per design unit that system-font labels are rasterised at (1 until the
    /// window sets the scale it draws at, at most kMaxRasterScale), so text scaled up with the
    /// picture stays sharp. Their size in design units is the one at scale 1 either way, so
    /// layout never moves; a label drawn after a change rasterises again.
    static void setRasterScale(float scale);
    static float getRasterScale();
    static constexpr float kMaxRasterScale = 4;

private:
    struct PlacedGlyph {
        Rect dest;    // node space
        Rect source;  // page pixels
        int page;
    };
    bool layOutBitmapText();
    bool rasterizeSystemText();

    std::string text_;
    // Bitmap font
    RefPtr<BMFontConfiguration> font_;
    std::vector<RefPtr<Texture2D>> pages_;
    std::vector<PlacedGlyph> glyphs_;
    // System font
    std::string systemFont_;
    float systemFontSize_ = 0;
    RefPtr<Texture2D> rendered_;  // the whole text, not cached
    float renderedScale_ = 1;     // the raster scale rendered_ was made at
    Size renderedSize_;           // its size in design units: the picture's at scale 1
};

}  // namespace eng
