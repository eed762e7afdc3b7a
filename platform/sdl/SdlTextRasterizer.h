#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

/// TTF text through SDL2_ttf. Family names use the default fonts: the file in the environment
/// variable RUNNER_FONT if set, then the system's fonts fontconfig picks for Chinese and for
/// any text; the first that opens wins. Font files are read whole into memory once, so a file
/// that changes or is cut short while the game plays cannot take it down.
class SdlTextRasterizer final : public TextRasterizer {
public:
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    bool rasterize(const std::string& utf8, const std::string& fontName, float fontSize, Image& out) override;
    bool measure(const std::string& utf8, const std::string& fontName, float fontSize, int& width,
                 int& height) override;

    /// A face in a font file (a collection holds several).
    struct FontFace {
        std::string path;
        int index = 0;
    };
    /// The system's fonts for labels, best first: a sans-serif face fontconfig finds for
    /// Chinese, then one for any text; none where fontconfig is missing (the browser).
    static std::vector<FontFace> systemFonts();

private:
    /// The font at `fontSize` rounded to whole pixels (1 to kMaxFontPixels).
    TTF_Font* fontFor(const std::string& fontName, float fontSize);
    TTF_Font* openFont(const std::string& fontName, int pixelSize);
    TTF_Font* openFace(const FontFace& face, int pixelSize);
    /// The file's bytes, read once per path; empty when it cannot be read.
    const std::vector<uint8_t>& bytesOf(const std::string& path);

    std::vector<FontFace> defaults_;
    bool systemFontsAdded_ = false;  // looked up only when the named fonts fail
    std::map<std::string, std::vector<uint8_t>> files_;  // outlives the fonts opened from it
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;  // owned; nullptr remembers a failed open
};

}  // namespace eng
