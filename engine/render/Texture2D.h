#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/Image.h"

namespace eng {

class Texture2D;

/// A renderer that keeps device copies of textures. A texture tells its owner when it dies; the
/// owner clears the copies it made when it dies first.
class TextureDeviceOwner {
public:
    virtual ~TextureDeviceOwner() = default;
    /// Frees the device copy of `texture` (called from the texture's destructor).
    virtual void releaseDeviceTexture(Texture2D* texture) = 0;
};

/// What drawing asks of an image's alpha, found in one pass over its pixels. Any thread may
/// find it, so that the texture made of the image on the main thread need not.
struct AlphaMap {
    bool anyVisible = false;
    bool anySeeThrough = false;  // some alpha below 255
    bool anyInvisible = false;   // some alpha 0
    bool oneColour = false;      // every pixel the same
    std::vector<uint64_t> opaqueBits;   // one bit a pixel, set where alpha is 255; empty when all are
    std::vector<uint64_t> visibleBits;  // one bit a pixel, set where alpha is above 0; empty when all are

    static AlphaMap of(const Image& image);
};

/// A decoded image plus, once a renderer has drawn it, that renderer's device copy.
/// One pixel is one design unit, or 1/contentScale of one for art drawn finer. The pixels stay in memory so any renderer (including the
/// offscreen ones tests use) can upload it, unless the one renderer that will ever draw it
/// releases them once it holds its copy (the window does, so a texture is not held twice).
class Texture2D final : public Ref {
public:
    /// Takes the pixels; nullptr when the image is empty. Autoreleased.
    static Texture2D* createWithImage(Image image);
    /// The same with the image's alpha map found already.
    static Texture2D* createWithImage(Image image, AlphaMap alpha);
    /// A fully opaque `width` × `height` texture whose pixels `source` makes when an upload
    /// first needs them (a picture put together from others): nothing is held until then.
    /// nullptr for an empty size or no source. Autoreleased.
    static Texture2D* createOpaque(int width, int height, std::function<bool(Image& out)> source);
    ~Texture2D() override;

    bool init(Image image);
    bool init(Image image, AlphaMap alpha);
    bool init(int width, int height, std::function<bool(Image& out)> source);
    /// The image's size as decoded, whatever is stored.
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// Size in design units: the pixel size over the content scale.
    Size getContentSize() const { return {float(width_) / contentScale_, float(height_) / contentScale_}; }
    /// Pixels per design unit (1, or 2 for art drawn at twice the design size): what places,
    /// sizes and collides in design units never sees which art is loaded.
    float getContentScale() const { return contentScale_; }
    void setContentScale(float scale) { contentScale_ = scale > 0 ? scale : 1; }  // also catches NaN
    /// The stored pixels, which is what a renderer uploads and samples with coordinates from 0 to
    /// 1: the image, or one pixel of its colour when every pixel has the same (a full-screen
    /// shade then costs four bytes, and stretched it samples the same everywhere); none (the
    /// stored size kept) once releasePixels has run.
    const Image& getImage() const { return image_; }
    bool hasPixels() const { return !image_.rgba.empty(); }
    /// True when every pixel has one colour and one pixel is all that is stored.
    bool isOneColour() const { return alpha_.oneColour; }
    /// Frees the pixels; what is known about their opacity stays.
    void releasePixels();
    /// Reads the pixels again (for a texture whose pixels were released), e.g. from its file.
    using PixelSource = std::function<bool(Image& out)>;
    /// Gives the texture a way to read its pixels again, so they need not stay in memory while
    /// it is not drawn (the cache gives one to every texture of an image file).
    void setPixelSource(PixelSource source) { source_ = std::move(source); }
    /// Reads released pixels again from the source. False when there is none, or it fails or
    /// gives an image of another size (one log line; the source is then dropped, so the texture
    /// draws nothing from then on rather than failing each frame).
    bool reloadPixels();
    /// Frees the pixels and any device copy, when a source can read the pixels again; the next
    /// upload reads them. False, with nothing freed, for a texture without a source or of one
    /// colour (which holds one pixel).
    bool unload();
    /// Frame numbers (the director's) of the texture's last use: made, drawn or reloaded.
    void noteUsed(uint64_t frame) { lastUsed_ = frame; }
    uint64_t getLastUsedFrame() const { return lastUsed_; }
    /// True when the texture holds pixels or a device copy.
    bool isResident() const { return hasPixels() || deviceOwner_; }
    /// True when no pixel shows anything (every alpha is 0).
    bool isFullyTransparent() const { return !alpha_.anyVisible; }
    /// True when every pixel of the rectangle [x0, x1) × [y0, y1) (pixels, clipped to the image)
    /// is fully opaque. Remembered per rectangle: drawing asks about the same frames every frame.
    bool isRegionOpaque(int x0, int y0, int x1, int y1) const;
    /// Shrinks the rectangle [x0, x1) × [y0, y1) (pixels, clipped to the image) to the bounds of
    /// its pixels with any alpha; false when it has none. Remembered per rectangle.
    bool visibleBounds(int& x0, int& y0, int& x1, int& y1) const;

    /// The device copy made by `owner`, or nullptr when `owner` has not uploaded it.
    void* getDeviceHandle(const TextureDeviceOwner* owner) const { return owner == deviceOwner_ ? device_ : nullptr; }
    /// Records the device copy; a previous copy of another owner is released first.
    void setDeviceHandle(TextureDeviceOwner* owner, void* handle);
    /// Forgets the device copy without calling the owner (the owner is freeing it).
    void clearDeviceHandle() { deviceOwner_ = nullptr; device_ = nullptr; }

private:
    void keepOnePixel();

    Image image_;
    int width_ = 0, height_ = 0;
    float contentScale_ = 1;
    AlphaMap alpha_;
    mutable std::unordered_map<uint64_t, bool> opaqueRegions_;
    mutable std::unordered_map<uint64_t, uint64_t> visibleRegions_;  // packed bounds, kNoneVisible for none
    TextureDeviceOwner* deviceOwner_ = nullptr;  // not owned
    void* device_ = nullptr;
    PixelSource source_;
    uint64_t lastUsed_ = 0;
};

}  // namespace eng
