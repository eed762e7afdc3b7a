/*
 * Keeps a decoded image and answers whether parts of it are fully opaque. init scans the alpha
 * channel once into two flags and one bit per pixel, so the opacity queries still work after
 * releasePixels has freed the image bytes. One device copy is tracked at a time, and its owner is
 * told when the texture dies or another owner takes over.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <utility>

namespace eng {

Texture2D* Texture2D::createWithImage(Image image) { return createAutoreleased<Texture2D>(std::move(image)); }

Texture2D::~Texture2D() {
    if (deviceOwner_) deviceOwner_->releaseDeviceTexture(this);
}

bool Texture2D::init(Image image) {
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) return false;
    image_ = std::move(image);
    const size_t pixels = size_t(image_.width) * size_t(image_.height);
    // Rounds up to whole 64-bit words: 65 pixels need (65 + 63) / 64 = 2 words, and pixel 64
    // becomes bit 0 of the second.
    opaqueBits_.assign((pixels + 63) / 64, 0);
    for (size_t p = 0; p < pixels; ++p) {
        const uint8_t alpha = image_.rgba[p * 4 + 3];
        anyVisible_ = anyVisible_ || alpha != 0;
        anySeeThrough_ = anySeeThrough_ || alpha != 255;
        if (alpha == 255) opaqueBits_[p / 64] |= uint64_t(1) << (p % 64);
    }
    if (!anySeeThrough_) opaqueBits_.clear();  // every region is opaque: nothing to look up
    return true;
}

bool Texture2D::isRegionOpaque(int x0, int y0, int x1, int y1) const {
    if (!anySeeThrough_) return true;
    if (image_.width > 0xFFFF || image_.height > 0xFFFF) return false;  // beyond what the key packs
    x0 = std::clamp(x0, 0, image_.width);
    x1 = std::clamp(x1, 0, image_.width);
    y0 = std::clamp(y0, 0, image_.height);
    y1 = std::clamp(y1, 0, image_.height);
    if (x0 >= x1 || y0 >= y1) return false;
    // Each clamped edge fits in 16 bits because of the size check above, so different rectangles
    // never share a key.
    const uint64_t key = uint64_t(x0) | uint64_t(y0) << 16 | uint64_t(x1) << 32 | uint64_t(y1) << 48;
    // The entry starts as true, and the first clear bit turns it false, which also ends the row
    // loop.
    auto [it, added] = opaqueRegions_.try_emplace(key, true);
    if (!added) return it->second;
    for (int y = y0; y < y1 && it->second; ++y) {
        const size_t row = size_t(y) * size_t(image_.width);
        for (size_t p = row + size_t(x0); p < row + size_t(x1); ++p)
            if (!(opaqueBits_[p / 64] >> (p % 64) & 1)) {
                it->second = false;
                break;
            }
    }
    return it->second;
}

void Texture2D::releasePixels() {
    image_.rgba.clear();
    image_.rgba.shrink_to_fit();
}

void Texture2D::setDeviceHandle(TextureDeviceOwner* owner, void* handle) {
    if (deviceOwner_ && deviceOwner_ != owner) deviceOwner_->releaseDeviceTexture(this);
    deviceOwner_ = owner;
    device_ = handle;
}

}  // namespace eng
