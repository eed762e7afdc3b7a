#include "platform/sdl/OffscreenCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/storage/FileWrite.h"
#include "platform/sdl/SdlHints.h"

namespace eng {

OffscreenCanvas::OffscreenCanvas(int pixelWidth, int pixelHeight, Size designSize) : design_(designSize) {
    applySdlRenderHints();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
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
    renderer_->flush();
    SDL_RenderFlush(sdl_);  // batched commands reach the surface only when flushed
}

Color4B OffscreenCanvas::pixelAt(Vec2 p) const {
    if (!surface_) return {};
    const int x = int(p.x / design_.width * float(surface_->w));
    const int y = int((1.0f - p.y / design_.height) * float(surface_->h));
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint8_t* px = row + x * 4;
    return {px[0], px[1], px[2], px[3]};
}

namespace {

// An SDL stream that collects what is written to it, so the whole PNG is at hand before the file
// is written and that write can be checked to its last byte.
size_t appendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}

std::string encodePng(SDL_Surface* surface) {
    std::string png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return png;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = appendToString;
    rw->close = [](SDL_RWops*) -> int { return 0; };  // freed below; the encoder is told not to close it
    rw->hidden.unknown.data1 = &png;
    const bool encoded = IMG_SavePNG_RW(surface, rw, 0) == 0;
    SDL_FreeRW(rw);
    if (!encoded) png.clear();
    return png;
}

}  // namespace

bool OffscreenCanvas::savePng(const std::string& path) const {
    const std::string png = surface_ ? encodePng(surface_) : std::string();
    if (png.empty()) {
        log("OffscreenCanvas: cannot write \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    if (const std::string failure = writeWholeFile(path, png); !failure.empty()) {
        log("OffscreenCanvas: cannot write \"%s\": %s", path.c_str(), failure.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
