#include "platform/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include "engine/base/Log.h"
#include "engine/platform/ImageHeader.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/FileUtils.h"
#include "platform/sdl/SdlSurfaceImage.h"

namespace eng {
namespace {

constexpr float kMaxFontPixels = 1024;  // larger text is a caller's mistake, not something to allocate for
constexpr size_t kMaxFontBytes = 64 << 20;  // well past the largest CJK collection

// Compares the ending exactly and wants something before it: "a.ttf" passes, ".ttf" alone and
// "a.Ttf" do not.
bool looksLikeFontFile(const std::string& name) {
    for (const char* ext : {".ttf", ".ttc", ".otf", ".TTF"}) {
        const size_t n = std::strlen(ext);
        if (name.size() > n && name.compare(name.size() - n, n, ext) == 0) return true;
    }
    return false;
}

}  // namespace

std::vector<SdlTextRasterizer::FontFace> SdlTextRasterizer::systemFonts() {
    std::vector<FontFace> faces;
#if !defined(__EMSCRIPTEN__)
    if (!FcInit()) return faces;
    for (const char* wanted : {"sans-serif:lang=zh-cn", "sans-serif"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted));
        if (!pattern) continue;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                const FontFace face{reinterpret_cast<const char*>(file), index};
                const bool known = std::any_of(faces.begin(), faces.end(), [&](const FontFace& f) {
                    return f.path == face.path && f.index == face.index;
                });
                if (!known) faces.push_back(face);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcFini();  // asked once per rasteriser, so nothing is worth keeping loaded
#endif
    return faces;
}

SdlTextRasterizer::SdlTextRasterizer() {
    if (!TTF_WasInit()) TTF_Init();
    if (const char* env = std::getenv("RUNNER_FONT"); env && *env) defaults_.push_back({env, 0});
}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

const std::vector<uint8_t>& SdlTextRasterizer::bytesOf(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    // Whole, from memory: FreeType reads a font's glyphs as they are drawn, and a mapped file
    // cut short under it would fault; through a file handle every glyph costs a seek and a read.
    FileRead read = readRegularFile(path, kMaxFontBytes);
    if (!read.ok()) log("Label: the font %s %s", path.c_str(), read.failure.c_str());
    return files_.emplace(path, std::move(read.bytes)).first->second;
}

TTF_Font* SdlTextRasterizer::openFace(const FontFace& face, int pixelSize) {
    const auto key = std::make_tuple(face.path, face.index, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::vector<uint8_t>& bytes = bytesOf(face.path);
    TTF_Font* font = nullptr;
    if (!bytes.empty() && bytes.size() <= size_t(INT_MAX))
        font = TTF_OpenFontIndexRW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, pixelSize, face.index);
    fonts_[key] = font;
    return font;
}

TTF_Font* SdlTextRasterizer::openFont(const std::string& fontName, int pixelSize) {
    if (looksLikeFontFile(fontName)) {
        const std::string path = FileUtils::getInstance().fullPathForFilename(fontName);
        if (!path.empty()) {
            if (TTF_Font* font = openFace({path, 0}, pixelSize)) return font;
        }
    }
    for (size_t i = 0;; ++i) {
        if (i == defaults_.size() && !systemFontsAdded_) {
            systemFontsAdded_ = true;
            for (const FontFace& face : systemFonts()) defaults_.push_back(face);
        }
        if (i >= defaults_.size()) return nullptr;
        if (TTF_Font* font = openFace(defaults_[i], pixelSize)) return font;
    }
}

namespace {

/// The size of the picture TTF_RenderUTF8_Blended_Wrapped (wrap length 0) makes of `utf8`,
/// worked out as it does: the widest line ('\n' breaks, a final one starts no line), and the
/// whole text's height or the line skip, whichever is more, plus a line skip a further line.
/// False where it would refuse the text (no width at all).
bool pictureSize(TTF_Font* font, const std::string& utf8, int& width, int& height) {
    int lineHeight = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &width, &lineHeight) != 0 || width == 0) return false;
    const int skip = TTF_FontLineSkip(font);
    int lines = 0, widest = 0;
    for (size_t at = 0; at < utf8.size(); ++lines) {
        const size_t end = std::min(utf8.find('\n', at), utf8.size());
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, utf8.substr(at, end - at).c_str(), &w, &h) == 0) widest = std::max(widest, w);
        at = end + 1;
    }
    if (lines > 1) width = widest;
    height = std::max(lineHeight, skip) + skip * (lines - 1);
    return true;
}

// Measured before any pixel is made: a text table of long strings must not make labels of gigabytes.
bool fitsTheImageLimit(int width, int height) {
    return uint64_t(height) <= kMaxImageSide && uint64_t(width) <= kMaxImageSide &&
           uint64_t(width) * uint64_t(height) <= kMaxImagePixels;
}

}  // namespace

TTF_Font* SdlTextRasterizer::fontFor(const std::string& fontName, float fontSize) {
    if (!(fontSize >= 1)) fontSize = 1;  // also catches NaN
    return openFont(fontName, int(std::lround(std::min(fontSize, kMaxFontPixels))));
}

bool SdlTextRasterizer::measure(const std::string& utf8, const std::string& fontName, float fontSize, int& width,
                                int& height) {
    width = height = 0;
    TTF_Font* font = fontFor(fontName, fontSize);
    if (!font) return false;
    if (utf8.empty()) return true;
    int w = 0, h = 0;
    if (!pictureSize(font, utf8, w, h)) return false;
    // What rasterize would draw: nothing for a text past the image limit.
    if (fitsTheImageLimit(w, h)) width = w, height = h;
    return true;
}

bool SdlTextRasterizer::rasterize(const std::string& utf8, const std::string& fontName, float fontSize, Image& out) {
    out = Image();
    TTF_Font* font = fontFor(fontName, fontSize);
    if (!font) return false;
    if (utf8.empty()) return true;
    int width = 0, height = 0;
    if (!pictureSize(font, utf8, width, height)) return false;
    if (!fitsTheImageLimit(width, height)) {
        size_t shown = std::min<size_t>(utf8.size(), 40);
        while (shown > 0 && shown < utf8.size() && (static_cast<unsigned char>(utf8[shown]) & 0xC0) == 0x80) --shown;
        log("Label: the text \"%s...\" (%zu bytes) would make a picture past the image limit (%u pixels a side, "
            "%llu in all); it is not drawn",
            utf8.substr(0, shown).c_str(), utf8.size(), kMaxImageSide, static_cast<unsigned long long>(kMaxImagePixels));
        return true;
    }
    const SDL_Color white{255, 255, 255, 255};
    // Wrap length 0: lines break only at '\n'.
    SDL_Surface* text = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, 0);
    if (!text) return false;
    const bool ok = imageFromSurface(text, out);
    SDL_FreeSurface(text);
    return ok;
}

}  // namespace eng
