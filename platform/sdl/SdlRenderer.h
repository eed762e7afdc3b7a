#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/BatchBuilder.h"
#include "engine/app/ScreenFit.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "platform/sdl/GlTextureStore.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

/// Renderer on an SDL_Renderer. Design units map to the output with exact fit (each axis
/// scaled on its own, y flipped). What a frame queues goes out as the BatchBuilder's batches,
/// one SDL_RenderGeometry call each. On the software renderer, a fast path can send axis-aligned,
/// unmirrored, unmodulated sprite quads through SDL_RenderCopy instead, which stays on SDL's
/// fast blitters. It is off by default: SDL 2.26 already blits such quads inside a geometry
/// batch, so the path costs the same time and a draw call per quad (docs/performance.md).
/// Uploads textures on first use and frees those copies when either side goes away; on SDL's
/// desktop OpenGL renderer they are stored blue first (GlTextureStore).
class SdlRenderer final : public Renderer, public TextureDeviceOwner {
public:
    /// Draws through `renderer` (not owned; must outlive this object).
    SdlRenderer(SDL_Renderer* renderer, Size designSize);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Starts a frame: reads the output size, fits the design area to it and clears the whole
    /// output (bars included) to `clear`, at the first flush, unless opaque rectangles then cover
    /// all of it.
    void beginFrame(Color4B clear);
    /// How the design area fills the output (exact fit unless told otherwise).
    void setFit(FitMode mode) { fitMode_ = mode; }
    /// Where the design area went at the last frame start.
    const ScreenFit& getFit() const { return fit_; }
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend = BlendMode::Alpha) override;
    void flush() override;
    int getDrawCallCount() const override { return drawCalls_; }
    void resetDrawCallCount() override { drawCalls_ = 0; }

    /// The device copy of `texture` for geometry, uploading it now if needed; nullptr when upload fails.
    SDL_Texture* deviceTexture(Texture2D* texture);
    void releaseDeviceTexture(Texture2D* texture) override;
    bool isSoftware() const { return software_; }
    /// Turns the software fast path on or off (off by default; benchmarks compare both).
    void setFastPathEnabled(bool on) { fastPath_ = on; }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    /// With it on, a texture's pixels are freed once its device copy is made: for the window,
    /// the only renderer the process will have (off by default; the fast path then has
    /// nothing to blit from).
    void setReleasePixelsAfterUpload(bool on) { releasePixels_ = on; }
    /// With a count above 0, textures of image files not drawn for that many of the director's
    /// frames are unloaded (TextureCache::unloadIdle, looked at once a second) and read from
    /// their files again when next drawn: for the window too, so memory holds what is on
    /// screen lately rather than every screen's pictures.
    void setUnloadIdleTextures(uint64_t frames) { idleFrames_ = frames; }
    /// Unloads now every texture of an image file, drawn lately or not (the window going to
    /// the background, where a phone keeps first the apps that hold little).
    void unloadTexturesNow() { unloadTexturesIdleFor(0); }

protected:
    void applyClip(const Rect* screenRect) override;

private:
    bool tryFastCopy(Texture2D* texture, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                     BlendMode blend);
    void updateScale();
    void appendTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                         int indexCount, BlendMode blend);
    /// Both device copies of one texture. The software triangle blitter leaves modulation
    /// state on the surface it samples, which later plain copies of that surface pick up, so
    /// the fast path blits from a copy of its own.
    struct DeviceCopies {
        SDL_Texture* geometry = nullptr;
        SDL_Texture* blit = nullptr;
        bool failed = false;  // the geometry copy could not be made: said once, not tried each frame
    };
    DeviceCopies* deviceCopies(Texture2D* texture);
    void unloadTexturesIdleFor(uint64_t frames);
    SDL_Texture* upload(Texture2D& texture);

    struct DeviceVertex {  // layout of SDL_Vertex, kept here so the header needs no SDL
        float x, y;
        unsigned char r, g, b, a;
        float u, v;
    };

    SDL_Renderer* renderer_;  // not owned
    Size design_;
    float scaleX_ = 1, scaleY_ = 1, outputHeight_ = 0;  // within the viewport the fit gives
    bool fillsOutput_ = true;  // the viewport is the whole output: no bars
    Color4B clear_;
    bool clearPending_ = false;
    FitMode fitMode_ = FitMode::Exact;
    ScreenFit fit_;
    bool software_ = false;
    bool fastPath_ = false;
    bool releasePixels_ = false;
    uint64_t idleFrames_ = 0;
    uint64_t nextIdleSweep_ = 0;  // director frame
    GlTextureStore glStore_;  // on SDL's desktop OpenGL renderer: images stored blue first
    int drawCalls_ = 0;
    std::unordered_map<Texture2D*, DeviceCopies> uploaded_;
    BatchBuilder batches_;
    std::vector<DeviceVertex> vertices_;  // one batch in device coordinates, reused
};

}  // namespace eng
