#pragma once
#include <string>

#include "engine/platform/Image.h"

namespace eng {

/// Draws UTF-8 text with a system or TTF font into white glyphs on a transparent image, so a
/// label tints it with its colour. Main thread only.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    /// `fontName` is a font file the asset service can find, or a family name (then the
    /// configured default font is used). `fontSize` is in pixels. Lines break at '\n'.
    /// False when no font could be opened; an empty text gives an empty image and true.
    virtual bool rasterize(const std::string& utf8, const std::string& fontName, float fontSize, Image& out) = 0;
    /// The width and height of the image `rasterize` would make of the same text, without making
    /// it: a label takes its layout size at one font size and draws its picture at another.
    virtual bool measure(const std::string& utf8, const std::string& fontName, float fontSize, int& width,
                         int& height) = 0;
};

}  // namespace eng
