/*
 * Uploads image pixels straight into an SDL texture through OpenGL. The constructor looks up the
 * GL functions once and leaves them null for another renderer, which makes available() false.
 * store() binds the texture through SDL, redefines its storage, then fills it in bands, each
 * reordered by copyBlueFirst(). In the browser build nothing is looked up and store() returns
 * false.
 */
#include "platform/sdl/GlTextureStore.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <SDL_opengl.h>
#endif

namespace eng {

// Red 10, green 20, blue 30, alpha 255 become 30, 20, 10, 255. The two buffers must not be the
// same one: the first write would destroy the red before it is read.
void copyBlueFirst(const uint8_t* rgba, uint8_t* bgra, size_t pixels) {
    for (size_t i = 0; i < pixels * 4; i += 4) {
        bgra[i] = rgba[i + 2];
        bgra[i + 1] = rgba[i + 1];
        bgra[i + 2] = rgba[i];
        bgra[i + 3] = rgba[i + 3];
    }
}

#if defined(__EMSCRIPTEN__)

// The browser draws through WebGL, which has no such choice of storage.
GlTextureStore::GlTextureStore(SDL_Renderer*) {}
uint32_t GlTextureStore::textureFormat() { return SDL_PIXELFORMAT_ARGB8888; }
bool GlTextureStore::store(SDL_Texture*, const Image&) { return false; }

#else

namespace {

using TexImage2D = void(APIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
using TexSubImage2D = void(APIENTRY*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
using PixelStorei = void(APIENTRY*)(GLenum, GLint);
using GetError = GLenum(APIENTRY*)();

constexpr int kBandPixels = 64 * 1024;  // rows turned blue first at a time: 256 KB, not a whole image

}  // namespace

GlTextureStore::GlTextureStore(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return;
    gl_.texImage2D = SDL_GL_GetProcAddress("glTexImage2D");
    gl_.texSubImage2D = SDL_GL_GetProcAddress("glTexSubImage2D");
    gl_.pixelStorei = SDL_GL_GetProcAddress("glPixelStorei");
    gl_.getError = SDL_GL_GetProcAddress("glGetError");
    // available() looks at texImage2D alone, so one missing function has to clear it; otherwise
    // store() would call a null pointer.
    if (!gl_.texSubImage2D || !gl_.pixelStorei || !gl_.getError) gl_.texImage2D = nullptr;
}

// On a little-endian machine this packed format lies in memory as blue, green, red, alpha, the
// order copyBlueFirst() writes.
uint32_t GlTextureStore::textureFormat() { return SDL_PIXELFORMAT_ARGB8888; }

bool GlTextureStore::store(SDL_Texture* device, const Image& image) {
    if (!available()) return false;
    float texW = 0, texH = 0;
    if (SDL_GL_BindTexture(device, &texW, &texH) != 0) return false;
    // A rectangle texture (coordinates in texels) is not the 2D one this stores into.
    bool stored = texW == 1.0f && texH == 1.0f;
    if (stored) {
        const auto texImage2D = reinterpret_cast<TexImage2D>(gl_.texImage2D);
        const auto texSubImage2D = reinterpret_cast<TexSubImage2D>(gl_.texSubImage2D);
        const auto pixelStorei = reinterpret_cast<PixelStorei>(gl_.pixelStorei);
        const auto getError = reinterpret_cast<GetError>(gl_.getError);
        while (getError() != GL_NO_ERROR) {
        }  // only this upload's errors count
        pixelStorei(GL_UNPACK_ROW_LENGTH, 0);  // SDL leaves the last width it uploaded there
        pixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The null data only sets the size and format, replacing the storage SDL gave the texture;
        // the bands below fill it.
        texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // An image 1024 wide and 800 high goes up in 12 bands of 64 rows and one of 32. The inner
        // max avoids dividing by zero; the outer keeps y moving when a single row is larger than a
        // band.
        const int bandRows = std::max(1, kBandPixels / std::max(1, image.width));
        std::vector<uint8_t> band;
        for (int y = 0; y < image.height; y += bandRows) {
            const int rows = std::min(bandRows, image.height - y);
            const size_t pixels = size_t(rows) * size_t(image.width);
            band.resize(pixels * 4);
            copyBlueFirst(image.rgba.data() + size_t(y) * size_t(image.width) * 4, band.data(), pixels);
            texSubImage2D(GL_TEXTURE_2D, 0, 0, y, image.width, rows, GL_BGRA, GL_UNSIGNED_BYTE, band.data());
        }
        stored = getError() == GL_NO_ERROR;
    }
    SDL_GL_UnbindTexture(device);
    return stored;
}

#endif

}  // namespace eng
