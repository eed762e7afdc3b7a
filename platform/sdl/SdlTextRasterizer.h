#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

/// TTF text through SDL2_ttf. Family names use the default fonts: the file in the environment
/// variable RUNNER_FONT if set, then a CJK font (WenQuanYi Micro Hei, Droid Sans Fallback),
/// then DejaVu Sans; the first that opens wins.
class SdlTextRasterizer final : public TextRasterizer {
public:
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    /// Replaces the default font files, tried in order.
    void setDefaultFonts(std::vector<std::string> files) { defaults_ = std::move(files); }
    bool rasterize(const std::string& utf8, const std::string& fontName, float fontSize, Image& out) override;

private:
    TTF_Font* openFont(const std::string& fontName, int pixelSize);
    TTF_Font* openFile(const std::string& path, int pixelSize);
    struct MappedFile {
        void* bytes = nullptr;  // nullptr when the file could not be mapped
        size_t size = 0;
    };
    /// The file mapped into memory for the life of this rasteriser, once per path.
    const MappedFile& map(const std::string& path);

    std::vector<std::string> defaults_;
    std::map<std::string, MappedFile> mapped_;  // outlives the fonts opened from it
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // owned; nullptr remembers a failed open
};

}  // namespace eng
