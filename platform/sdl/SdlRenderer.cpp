#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "platform/sdl/HeapRelease.h"

namespace eng {
namespace {

constexpr uint64_t kIdleSweepFrames = 60;  // how often idle textures are looked for

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// The direct copy ignores vertex colours, so only quads this accepts may take it.
bool isPlainWhite(const Color4B& c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// Two triangles sharing the diagonal from corner 1 to corner 2.
const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

bool isQuad(int vertexCount, const int* indices, int indexCount) {
    // The count is tested first, so memcmp never reads past a shorter index list.
    return vertexCount == 4 && indexCount == 6 && std::memcmp(indices, kQuadIndices, sizeof(kQuadIndices)) == 0;
}

/// Corners bottom-left, bottom-right, top-left, top-right on screen-aligned edges.
bool isScreenAligned(const Vertex* v) {
    return v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x;
}

/// u changes only along x and v only along y (no quarter turn of the texture).
bool textureFollowsScreen(const Vertex* v) {
    return v[0].u == v[2].u && v[1].u == v[3].u && v[0].v == v[1].v && v[2].v == v[3].v;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size designSize)
    : renderer_(renderer), design_(designSize), glStore_(renderer) {
    batches_.setView(Rect(0, 0, design_.width, design_.height));
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
                                                                 std::strcmp(info.name, "software") == 0;
    batches_.setTrimQuads(!software_);  // the software renderer blits screen-aligned quads at whole pixels
    updateScale();
}

// Must run while the SDL renderer and every texture still in `uploaded_` are alive, as both are
// used here.
SdlRenderer::~SdlRenderer() {
    for (auto& [texture, copies] : uploaded_) {
        texture->clearDeviceHandle();
        if (copies.geometry) SDL_DestroyTexture(copies.geometry);
        if (copies.blit) SDL_DestroyTexture(copies.blit);
    }
}

void SdlRenderer::updateScale() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    fit_ = ScreenFit::compute(design_, float(w), float(h), fitMode_);
    // Drawing goes to the fitted rectangle; the viewport clips it so nothing reaches the bars.
    const SDL_Rect viewport{int(fit_.left + 0.5f), int(fit_.top + 0.5f), int(fit_.width + 0.5f), int(fit_.height + 0.5f)};
    SDL_RenderSetViewport(renderer_, &viewport);
    fillsOutput_ = viewport.x == 0 && viewport.y == 0 && viewport.w == w && viewport.h == h;
    scaleX_ = fit_.scaleX;
    scaleY_ = fit_.scaleY;
    outputHeight_ = float(viewport.h);
}

void SdlRenderer::beginFrame(Color4B clear) {
    if (idleFrames_ > 0) {
        const uint64_t now = Director::getInstance().getTotalFrames();
        if (now >= nextIdleSweep_ || now + kIdleSweepFrames < nextIdleSweep_) {  // also after a reset
            unloadTexturesIdleFor(idleFrames_);
            nextIdleSweep_ = now + kIdleSweepFrames;
        }
    }
    updateScale();
    clear_ = clear;
    clearPending_ = true;
}

void SdlRenderer::unloadTexturesIdleFor(uint64_t frames) {
    if (TextureCache::getInstance().unloadIdle(frames) > 0) returnFreeHeapPages();
}

SDL_Texture* SdlRenderer::upload(Texture2D& texture) {
    const Image& image = texture.getImage();
    if (!texture.reloadPixels()) {
        log("SdlRenderer: a %dx%d texture has no pixels left to upload", image.width, image.height);
        return nullptr;
    }
    // The software renderer turns parts of a texture into blits in whole texels, which a
    // stretched single pixel cannot give; it gets the full size (its copy is in memory either
    // way), every other renderer the one pixel, which it samples the same wherever it is drawn.
    const bool spread = texture.isOneColour() && software_;
    const int width = spread ? texture.getPixelsWide() : image.width;
    const int height = spread ? texture.getPixelsHigh() : image.height;
    // A texture that cannot be made at all goes on to the usual way, which says why.
    SDL_Texture* blueFirst = nullptr;
    if (!spread && glStore_.available())
        blueFirst = SDL_CreateTexture(renderer_, GlTextureStore::textureFormat(), SDL_TEXTUREACCESS_STATIC, width, height);
    if (blueFirst) {
        if (glStore_.store(blueFirst, image)) {
            SDL_SetTextureBlendMode(blueFirst, SDL_BLENDMODE_BLEND);
            return blueFirst;
        }
        SDL_DestroyTexture(blueFirst);
        log("SdlRenderer: OpenGL would not store a texture blue first; textures are stored as SDL stores them");
        glStore_ = GlTextureStore(nullptr);
    }
    SDL_Texture* device = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!device) {
        log("SdlRenderer: cannot upload a %dx%d texture: %s", width, height, SDL_GetError());
        return nullptr;
    }
    if (spread) {
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        uint32_t colour = 0;
        std::memcpy(&colour, image.rgba.data(), sizeof colour);
        std::fill(pixels.begin(), pixels.end(), colour);
        SDL_UpdateTexture(device, nullptr, pixels.data(), width * 4);
    } else {
        SDL_UpdateTexture(device, nullptr, image.rgba.data(), image.width * 4);
    }
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    return device;
}

SdlRenderer::DeviceCopies* SdlRenderer::deviceCopies(Texture2D* texture) {
    texture->noteUsed(Director::getInstance().getTotalFrames());
    if (auto* copies = static_cast<DeviceCopies*>(texture->getDeviceHandle(this))) return copies;
    DeviceCopies& copies = uploaded_[texture];
    texture->setDeviceHandle(this, &copies);  // node addresses in an unordered_map are stable
    return &copies;
}

SDL_Texture* SdlRenderer::deviceTexture(Texture2D* texture) {
    DeviceCopies* copies = deviceCopies(texture);
    if (!copies->geometry && !copies->failed) {
        copies->geometry = upload(*texture);
        copies->failed = !copies->geometry;
        if (copies->geometry && releasePixels_) texture->releasePixels();
    }
    return copies->geometry;
}

void SdlRenderer::releaseDeviceTexture(Texture2D* texture) {
    // Queued textures got their entries in `appendTriangles`, so the flush below adds none and
    // `it` stays valid.
    auto it = uploaded_.find(texture);
    if (it == uploaded_.end()) return;
    flush();  // a queued batch may still draw it
    if (it->second.geometry) SDL_DestroyTexture(it->second.geometry);
    if (it->second.blit) SDL_DestroyTexture(it->second.blit);
    uploaded_.erase(it);
    texture->clearDeviceHandle();
}

// Returns true when the quad has been dealt with and must not be batched as well; false sends it
// down the triangle path.
bool SdlRenderer::tryFastCopy(Texture2D* texture, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                              BlendMode blend) {
    if (!software_ || !fastPath_ || !texture || blend != BlendMode::Alpha || !isQuad(vertexCount, indices, indexCount))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!isPlainWhite(v[i].color)) return false;
    // Texture left-to-right and top-down, so the blit needs no flip.
    if (!isScreenAligned(v) || !textureFollowsScreen(v) || !(v[1].x > v[0].x) || !(v[2].y > v[0].y) ||
        !(v[1].u > v[0].u) || !(v[0].v > v[2].v))
        return false;
    DeviceCopies* copies = deviceCopies(texture);
    if (!copies->blit) copies->blit = upload(*texture);
    SDL_Texture* device = copies->blit;
    if (!device) return true;  // nothing to draw, and the geometry path would fail the same way
    // Triangles queued earlier must be drawn first, or they would cover this copy.
    flush();
    const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    // Corner 2 is the top left, and v grows downwards. On a texture 64 wide, u from 0.25 to 0.75
    // gives x 16 and width 32.
    const SDL_Rect src{int(std::lround(v[0].u * w)), int(std::lround(v[2].v * h)),
                       int(std::lround((v[1].u - v[0].u) * w)), int(std::lround((v[0].v - v[2].v) * h))};
    const SDL_FRect dst{v[0].x * scaleX_, outputHeight_ - v[2].y * scaleY_, (v[1].x - v[0].x) * scaleX_,
                        (v[2].y - v[0].y) * scaleY_};
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, device, &src, &dst);
    ++drawCalls_;
    return true;
}

void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (tryFastCopy(texture, vertices, vertexCount, indices, indexCount, blend)) return;
    if (software_ && texture && isQuad(vertexCount, indices, indexCount) && isScreenAligned(vertices) &&
        !textureFollowsScreen(vertices)) {
        // SDL's software renderer turns screen-aligned triangle pairs into blits and loses a
        // quarter turn of the texture on the way; four triangles round the centre keep it.
        Vertex fan[5] = {vertices[0], vertices[1], vertices[2], vertices[3], vertices[0]};
        // Starts as a copy of corner 0 and keeps its colour; position and texture coordinates
        // become the midpoint of the diagonal. Corners (0, 0) and (64, 32) give (32, 16).
        Vertex& centre = fan[4];
        centre.x = (vertices[0].x + vertices[3].x) * 0.5f;
        centre.y = (vertices[0].y + vertices[3].y) * 0.5f;
        centre.u = (vertices[0].u + vertices[3].u) * 0.5f;
        centre.v = (vertices[0].v + vertices[3].v) * 0.5f;
        // Bottom, right, top and left triangles, each from the centre to one edge.
        static const int kFan[12] = {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0};
        appendTriangles(texture, fan, 5, kFan, 12, blend);
        return;
    }
    appendTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
}

void SdlRenderer::appendTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                  int indexCount, BlendMode blend) {
    // Uploaded when a batch draws it: a texture whose quads all show nothing is never uploaded.
    batches_.add(texture, vertices, vertexCount, indices, indexCount, blend);
}

void SdlRenderer::flush() {
    static_assert(sizeof(DeviceVertex) == sizeof(SDL_Vertex), "DeviceVertex must match SDL_Vertex");
    batches_.finish();
    if (clearPending_) {
        clearPending_ = false;
        // The clear reaches the bars too; it is only unseen when the first batches paint every pixel.
        if (!(fillsOutput_ && !getClip() && batches_.coversView())) {
            SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
            SDL_RenderClear(renderer_);
        }
    }
    for (const BatchBuilder::Batch& batch : batches_) {
        SDL_Texture* device = batch.texture ? deviceTexture(batch.texture) : nullptr;
        if (batch.texture && !device) continue;  // not uploadable: drawn as nothing, not untextured
        vertices_.clear();
        for (const Vertex& v : batch.vertices)
            vertices_.push_back({v.x * scaleX_, outputHeight_ - v.y * scaleY_, v.color.r, v.color.g, v.color.b,
                                 v.color.a, v.u, v.v});
        if (device) SDL_SetTextureBlendMode(device, sdlBlend(batch.blend));
        else SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(batch.blend));
        SDL_RenderGeometry(renderer_, device, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
                           int(vertices_.size()), batch.indices.data(), int(batch.indices.size()));
        ++drawCalls_;
    }
    batches_.clear();
}

// Batches still queued are drawn under the clip in force when they are flushed, so flush before
// changing it.
void SdlRenderer::applyClip(const Rect* screenRect) {
    batches_.setView(screenRect ? *screenRect : Rect(0, 0, design_.width, design_.height));
    if (!screenRect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Edges round outwards so partly covered pixels stay visible: at scale 1.5, x from 1 to 3
    // becomes 1.5 to 4.5, then 1 to 5.
    const int x0 = int(std::floor(screenRect->getMinX() * scaleX_));
    const int x1 = int(std::ceil(screenRect->getMaxX() * scaleX_));
    const int top = int(std::floor(outputHeight_ - screenRect->getMaxY() * scaleY_));
    const int bottom = int(std::ceil(outputHeight_ - screenRect->getMinY() * scaleY_));
    // An inverted rectangle gives a size of 0 rather than a negative one.
    const SDL_Rect clip{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

}  // namespace eng
