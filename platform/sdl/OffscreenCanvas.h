#pragma once
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "platform/sdl/SdlRenderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class Node;

/// A picture in memory drawn by SDL's software renderer: needs no window or display. Tests
/// probe its pixels; `runner --screenshot` saves it. Its size maps to the design size with
/// exact fit.
class OffscreenCanvas final {
public:
    /// A `pixelWidth` × `pixelHeight` canvas showing `designSize`.
    OffscreenCanvas(int pixelWidth = 800, int pixelHeight = 480, Size designSize = Size(800, 480));
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    /// False when SDL could not make the surface or renderer (the log says why).
    bool isValid() const { return renderer_ != nullptr; }
    /// Clears to `clear`, then draws `root` and its subtree as the scene graph would.
    void render(Node* root, Color4B clear = Color4B{0, 0, 0, 255});
    /// Clears to `clear`, then draws the director's running scene.
    void renderRunningScene(Color4B clear = Color4B{0, 0, 0, 255});
    /// The pixel under design point `p` (origin bottom-left).
    Color4B pixelAt(Vec2 p) const;
    /// Writes the picture as PNG; false (one log line) on failure.
    bool savePng(const std::string& path) const;
    SdlRenderer& renderer() { return *renderer_; }

private:
    void finish();

    SDL_Surface* surface_ = nullptr;   // owned
    SDL_Renderer* sdl_ = nullptr;      // owned
    std::unique_ptr<SdlRenderer> renderer_;
    Size design_;
};

}  // namespace eng
