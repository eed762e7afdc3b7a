#include "platform/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/ImageHeader.h"
#include "engine/storage/FileUtils.h"
#include "platform/sdl/SdlSurfaceImage.h"

namespace eng {
namespace {

const char* const kDefaultFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

constexpr float kMaxFontPixels = 1024;  // larger text is a caller's mistake, not something to allocate for

bool looksLikeFontFile(const std::string& name) {
    for (const char* ext : {".ttf", ".ttc", ".otf", ".TTF"}) {
        const size_t n = std::strlen(ext);
        if (name.size() > n && name.compare(name.size() - n, n, ext) == 0) return true;
    }
    return false;
}

}  // namespace

SdlTextRasterizer::SdlTextRasterizer() {
    if (!TTF_WasInit()) TTF_Init();
    if (const char* env = std::getenv("RUNNER_FONT"); env && *env) defaults_.emplace_back(env);
    for (const char* f : kDefaultFonts) defaults_.emplace_back(f);
}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    for (auto& [path, file] : mapped_)
        if (file.bytes) ::munmap(file.bytes, file.size);
}

TTF_Font* SdlTextRasterizer::openFile(const std::string& path, int pixelSize) {
    const auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // From a mapping of the file: read through a file handle, every glyph costs a seek and a
    // read, which made the menu's labels its slowest part. Only the pages used are read in.
    const MappedFile& file = map(path);
    TTF_Font* font = file.bytes ? TTF_OpenFontRW(SDL_RWFromConstMem(file.bytes, int(file.size)), 1, pixelSize)
                                : TTF_OpenFont(path.c_str(), pixelSize);
    fonts_[key] = font;
    return font;
}

const SdlTextRasterizer::MappedFile& SdlTextRasterizer::map(const std::string& path) {
    if (auto it = mapped_.find(path); it != mapped_.end()) return it->second;
    MappedFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
        void* bytes = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (bytes != MAP_FAILED) {
            file.bytes = bytes;
            file.size = size_t(info.st_size);
        }
    }
    if (fd >= 0) ::close(fd);
    return mapped_.emplace(path, file).first->second;
}

TTF_Font* SdlTextRasterizer::openFont(const std::string& fontName, int pixelSize) {
    if (looksLikeFontFile(fontName)) {
        const std::string path = FileUtils::getInstance().fullPathForFilename(fontName);
        if (!path.empty()) {
            if (TTF_Font* font = openFile(path, pixelSize)) return font;
        }
    }
    for (const std::string& file : defaults_) {
        if (TTF_Font* font = openFile(file, pixelSize)) return font;
    }
    return nullptr;
}

namespace {

// The picture `utf8` would make, measured line by line before any pixel is made: a text table
// of long strings must not make labels of gigabytes.
bool fitsTheImageLimit(TTF_Font* font, const std::string& utf8) {
    int width = 0, height = 0;
    const int lineHeight = std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
    for (size_t at = 0; at <= utf8.size();) {
        const size_t end = std::min(utf8.find('\n', at), utf8.size());
        int w = 0, h = 0;
        if (end > at && TTF_SizeUTF8(font, utf8.substr(at, end - at).c_str(), &w, &h) != 0) return false;
        width = std::max(width, w);
        height += lineHeight;
        if (uint64_t(height) > kMaxImageSide || uint64_t(width) > kMaxImageSide) return false;
        at = end + 1;
    }
    return uint64_t(width) * uint64_t(height) <= kMaxImagePixels;
}

}  // namespace

bool SdlTextRasterizer::rasterize(const std::string& utf8, const std::string& fontName, float fontSize, Image& out) {
    out = Image();
    if (!(fontSize >= 1)) fontSize = 1;  // also catches NaN
    const int pixelSize = int(std::lround(std::min(fontSize, kMaxFontPixels)));
    TTF_Font* font = openFont(fontName, pixelSize);
    if (!font) return false;
    if (utf8.empty()) return true;
    if (!fitsTheImageLimit(font, utf8)) {
        log("Label: the text \"%.40s...\" (%zu bytes) would make a picture past the image limit (%u pixels a side, "
            "%llu in all); it is not drawn",
            utf8.c_str(), utf8.size(), kMaxImageSide, static_cast<unsigned long long>(kMaxImagePixels));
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
