#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/platform/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

/// Copies `pixels` pixels of red, green, blue, alpha bytes as blue, green, red, alpha.
void copyBlueFirst(const uint8_t* rgba, uint8_t* bgra, size_t pixels);

/// Stores images in the textures of SDL's desktop OpenGL renderer blue first, under an unsized
/// internal format. SDL always asks OpenGL for sized RGBA8 storage, which Mesa's software
/// rasteriser keeps red first; its fast path for screen-aligned quads samples only blue-first
/// textures, and takes about half the time of its general one for the run's full-screen sky.
/// Any other OpenGL keeps such a texture in whatever layout it likes and samples it the same.
class GlTextureStore {
public:
    /// Nothing to store with (available() false) unless `renderer` is SDL's desktop OpenGL one.
    explicit GlTextureStore(SDL_Renderer* renderer);
    bool available() const { return gl_.texImage2D != nullptr; }
    /// The SDL pixel format to create the textures given to store() with.
    static uint32_t textureFormat();
    /// Defines `device` (made with textureFormat() at the image's size) as the image.
    /// False, with the texture left undefined, when OpenGL refused.
    bool store(SDL_Texture* device, const Image& image);

private:
    // OpenGL's own functions, found through SDL (their types are in the source file); none in
    // the browser.
    struct Functions {
        void* texImage2D = nullptr;
        void* texSubImage2D = nullptr;
        void* pixelStorei = nullptr;
        void* getError = nullptr;
    } gl_;
};

}  // namespace eng
