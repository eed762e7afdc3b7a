#include "platform/sdl/OffscreenCanvas.h"

#include <SDL.h>
#include <zlib.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/storage/FileWrite.h"
#include "platform/sdl/SdlHints.h"

namespace eng {

OffscreenCanvas::OffscreenCanvas(int pixelWidth, int pixelHeight, Size designSize) : design_(designSize) {
    applySdlRenderHints();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed surface leaves sdl_ null as well, so the one test below covers both failures.
    sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!sdl_) {
        log("OffscreenCanvas: cannot make a %dx%d software renderer: %s", pixelWidth, pixelHeight, SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_, design_);
}

OffscreenCanvas::~OffscreenCanvas() {
    renderer_.reset();  // frees its textures while the SDL renderer still exists
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::render(Node* root, Color4B clear) {
    if (!renderer_) return;
    renderer_->beginFrame(clear);
    if (root) root->visit(*renderer_, AffineTransform::identity(), 255);
    finish();
}

void OffscreenCanvas::renderRunningScene(Color4B clear) {
    if (!renderer_) return;
    renderer_->beginFrame(clear);
    Director::getInstance().drawScene(*renderer_);
    finish();
}

void OffscreenCanvas::finish() {
    // Comes first because SDL can only flush commands it has already been given.
    renderer_->flush();
    SDL_RenderFlush(sdl_);  // batched commands reach the surface only when flushed
}

Color4B OffscreenCanvas::pixelAt(Vec2 p) const {
    if (!surface_) return {};
    const int x = int(p.x / design_.width * float(surface_->w));
    // Surface rows run from the top down, so y is flipped: on the default 800 by 480 canvas the
    // design point (400, 120) is column 400, row 360.
    const int y = int((1.0f - p.y / design_.height) * float(surface_->h));
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    // Rows are pitch bytes apart, which may be more than four times the width.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint8_t* px = row + x * 4;
    // RGBA32 names the byte order in memory, so the four bytes are red, green, blue and alpha on
    // any platform.
    return {px[0], px[1], px[2], px[3]};
}

namespace {

// The writer's rows compressed by zlib, as other PNG encoders do, instead of its own smaller deflate.
unsigned char* zlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(uLong(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out && compress2(out, &size, data, uLong(length), Z_DEFAULT_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = int(size);
    return out;
}

}  // namespace
}  // namespace eng

#define STBIW_ZLIB_COMPRESS eng::zlibCompress
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng {
namespace {

// The whole PNG at hand before the file is written, so that write can be checked to its last byte.
std::string encodePng(SDL_Surface* surface) {
    std::string png;
    const auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<const char*>(data), std::size_t(size)); };
    // The surface is RGBA32: red, green, blue, alpha bytes in memory, as the writer takes them.
    if (!stbi_write_png_to_func(append, &png, surface->w, surface->h, 4, surface->pixels, surface->pitch)) png.clear();
    return png;
}

}  // namespace

bool OffscreenCanvas::savePng(const std::string& path) const {
    const std::string png = surface_ ? encodePng(surface_) : std::string();
    if (png.empty()) {
        log("OffscreenCanvas: cannot write \"%s\": the picture cannot be encoded", path.c_str());
        return false;
    }
    if (const std::string failure = writeWholeFile(path, png); !failure.empty()) {
        log("OffscreenCanvas: cannot write \"%s\": %s", path.c_str(), failure.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
