/*
 * Draws the scene graph into a surface in main memory, where its pixels can be read or saved. The
 * surface, the SDL software renderer on it and the engine's renderer depend on each other in that
 * order, so they are built so and torn down in reverse. Each render call begins a frame, draws and
 * then flushes, which brings the surface up to date for pixelAt and savePng.
 */
#include "platform/sdl/OffscreenCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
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

bool OffscreenCanvas::savePng(const std::string& path) const {
    if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
        log("OffscreenCanvas: cannot write \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
