/*
 * Holds a decoded image, answers questions about its alpha and manages when its pixels and device
 * copy are in memory. AlphaMap::of scans the pixels once into flags and bit maps, and the region
 * queries work from those alone, so they still answer after the pixels are released. The width and
 * height members keep the decoded size even when a single pixel is stored. Where a source is set,
 * pixels can be dropped by unload and read again by reloadPixels.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"

namespace eng {
namespace {

// Cannot clash with real bounds: all ones would mean x0 equal to x1, and stored bounds have x0
// below x1.
constexpr uint64_t kNoneVisible = ~uint64_t(0);

/// Four pixel coordinates below 65,536 in one word: a rectangle's key or remembered bounds.
uint64_t pack(int x0, int y0, int x1, int y1) {
    // x0 takes the lowest 16 bits, then y0, x1 and y1. Callers clamp first, as a negative value
    // would spill into the other fields.
    return uint64_t(x0) | uint64_t(y0) << 16 | uint64_t(x1) << 32 | uint64_t(y1) << 48;
}

// Pixel 70 is bit 6 of word 1.
bool bitSet(const std::vector<uint64_t>& bits, size_t p) { return bits[p / 64] >> (p % 64) & 1; }

}  // namespace

AlphaMap AlphaMap::of(const Image& image) {
    AlphaMap map;
    const size_t pixels = size_t(std::max(image.width, 0)) * size_t(std::max(image.height, 0));
    // A buffer that does not match the size yields the default map, with every flag false.
    if (image.rgba.size() != pixels * 4) return map;
    map.opaqueBits.assign((pixels + 63) / 64, 0);
    map.visibleBits.assign((pixels + 63) / 64, 0);
    // A word of 64 pixels at a time, without branches: every texture of the launch passes here.
    const uint8_t* rgba = image.rgba.data();
    // `all` stays 255 only while each alpha is 255, `any` stays 0 only while each is 0. Alphas 255
    // and 128 leave `all` at 128, so something is see-through.
    uint8_t all = 255, any = 0, lowest = 255;
    for (size_t word = 0; word < map.opaqueBits.size(); ++word) {
        // The last word may be partial: 100 pixels make two words, the second covering 36.
        const size_t first = word * 64, count = std::min<size_t>(64, pixels - first);
        uint64_t opaque = 0, visible = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t alpha = rgba[(first + i) * 4 + 3];
            all &= alpha;
            any |= alpha;
            lowest = std::min(lowest, alpha);
            opaque |= uint64_t(alpha == 255) << i;
            visible |= uint64_t(alpha != 0) << i;
        }
        map.opaqueBits[word] = opaque;
        map.visibleBits[word] = visible;
    }
    map.anyVisible = any != 0;
    map.anyInvisible = lowest == 0;
    map.anySeeThrough = all != 255;
    // Nearly every image differs within its first pixels; the shades that do not keep one.
    map.oneColour = pixels > 0;
    for (size_t p = 1; p < pixels && map.oneColour; ++p) map.oneColour = std::memcmp(rgba + p * 4, rgba, 4) == 0;
    // Where every pixel answers alike there is nothing to look up.
    if (!map.anySeeThrough || map.oneColour) map.opaqueBits.clear();
    // visibleBounds returns before reading this map in both cases, so it must keep testing the two
    // flags first.
    if (!map.anyInvisible || !map.anyVisible) map.visibleBits.clear();
    return map;
}

Texture2D* Texture2D::createWithImage(Image image) { return createAutoreleased<Texture2D>(std::move(image)); }

Texture2D* Texture2D::createWithImage(Image image, AlphaMap alpha) {
    return createAutoreleased<Texture2D>(std::move(image), std::move(alpha));
}

Texture2D* Texture2D::createOpaque(int width, int height, std::function<bool(Image& out)> source) {
    return createAutoreleased<Texture2D>(width, height, std::move(source));
}

Texture2D::~Texture2D() {
    if (deviceOwner_) deviceOwner_->releaseDeviceTexture(this);
}

bool Texture2D::init(Image image) {
    // Found before the image is moved away, since the scan needs its pixels.
    AlphaMap alpha = AlphaMap::of(image);
    return init(std::move(image), std::move(alpha));
}

bool Texture2D::init(Image image, AlphaMap alpha) {
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) return false;
    const size_t words = (size_t(image.width) * size_t(image.height) + 63) / 64;
    // A map of another image would be read out of its bounds.
    if ((alpha.anySeeThrough && !alpha.oneColour && alpha.opaqueBits.size() != words) ||
        (alpha.anyVisible && alpha.anyInvisible && alpha.visibleBits.size() != words))
        return false;
    image_ = std::move(image);
    alpha_ = std::move(alpha);
    // Taken before keepOnePixel cuts the stored image to 1 x 1, so the reported size stays the
    // decoded one.
    width_ = image_.width;
    height_ = image_.height;
    if (alpha_.oneColour) keepOnePixel();
    return true;
}

bool Texture2D::init(int width, int height, std::function<bool(Image& out)> source) {
    if (width <= 0 || height <= 0 || !source) return false;
    // The stored image gets its size but no pixels, so hasPixels is false until reloadPixels calls
    // the source.
    width_ = image_.width = width;
    height_ = image_.height = height;
    alpha_.anyVisible = true;  // and nothing see-through: the answers need no map
    source_ = std::move(source);
    return true;
}

bool Texture2D::isRegionOpaque(int x0, int y0, int x1, int y1) const {
    if (!alpha_.anySeeThrough) return true;
    if (alpha_.oneColour) return false;  // of one colour that is see-through everywhere
    if (width_ > 0xFFFF || height_ > 0xFFFF) return false;  // beyond what the key packs
    x0 = std::clamp(x0, 0, width_);
    x1 = std::clamp(x1, 0, width_);
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, 0, height_);
    if (x0 >= x1 || y0 >= y1) return false;
    // Keyed after clipping, so rectangles that clip to the same area share one answer. The entry
    // starts as true and the scan lowers it at the first pixel that is not opaque.
    auto [it, added] = opaqueRegions_.try_emplace(pack(x0, y0, x1, y1), true);
    if (!added) return it->second;
    for (int y = y0; y < y1 && it->second; ++y) {
        const size_t row = size_t(y) * size_t(width_);
        for (size_t p = row + size_t(x0); p < row + size_t(x1); ++p)
            if (!bitSet(alpha_.opaqueBits, p)) {
                it->second = false;
                break;
            }
    }
    return it->second;
}

bool Texture2D::visibleBounds(int& x0, int& y0, int& x1, int& y1) const {
    // The arguments are clipped in place, so they may have changed even when the answer is false.
    x0 = std::clamp(x0, 0, width_);
    x1 = std::clamp(x1, 0, width_);
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, 0, height_);
    if (x0 >= x1 || y0 >= y1 || !alpha_.anyVisible) return false;
    if (!alpha_.anyInvisible || width_ > 0xFFFF || height_ > 0xFFFF) return true;  // nothing to trim, or unpackable
    auto [it, added] = visibleRegions_.try_emplace(pack(x0, y0, x1, y1), kNoneVisible);
    if (added) {
        // Starts inside out, so a scan that finds nothing leaves maxX below minX. For x from 2 to
        // 6 it starts at 6 and 1; visible pixels at 3 and 4 give 3 and 4, stored as [3, 5).
        int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
        for (int y = y0; y < y1; ++y) {
            const size_t row = size_t(y) * size_t(width_);
            for (int x = x0; x < x1; ++x)
                if (bitSet(alpha_.visibleBits, row + size_t(x))) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        }
        if (maxX >= minX) it->second = pack(minX, minY, maxX + 1, maxY + 1);
    }
    if (it->second == kNoneVisible) return false;
    x0 = int(it->second & 0xFFFF), y0 = int(it->second >> 16 & 0xFFFF);
    x1 = int(it->second >> 32 & 0xFFFF), y1 = int(it->second >> 48 & 0xFFFF);
    return true;
}

void Texture2D::releasePixels() {
    image_.rgba.clear();
    // clear alone would keep the vector's capacity; this asks for the memory back.
    image_.rgba.shrink_to_fit();
}

bool Texture2D::reloadPixels() {
    if (hasPixels()) return true;
    if (!source_) return false;
    // Read into a local image, so a failed or wrongly sized read leaves the stored one untouched.
    Image image;
    if (!source_(image) || image.width != width_ || image.height != height_ ||
        image.rgba.size() != size_t(width_) * size_t(height_) * 4) {
        log("Texture2D: the pixels of a %dx%d texture could not be read again; it draws nothing from now on", width_,
            height_);
        source_ = nullptr;
        return false;
    }
    image_ = std::move(image);
    // The source gives the full image again, so it is cut back to the one pixel that isOneColour
    // promises.
    if (alpha_.oneColour) keepOnePixel();
    return true;
}

bool Texture2D::unload() {
    if (!source_ || alpha_.oneColour) return false;  // one pixel costs less than reading the file again
    // The owner is called while the handle is still recorded; deviceOwner_ is not reset here, and
    // clearDeviceHandle is there for the owner to do it.
    if (deviceOwner_) deviceOwner_->releaseDeviceTexture(this);
    releasePixels();
    return true;
}

// Keeps the first pixel's four bytes, so the image must hold at least one pixel and be of one
// colour.
void Texture2D::keepOnePixel() {
    image_.width = image_.height = 1;
    image_.rgba.resize(4);
    image_.rgba.shrink_to_fit();
}

void Texture2D::setDeviceHandle(TextureDeviceOwner* owner, void* handle) {
    // Done before the fields are overwritten, while the old owner can still fetch its handle. An
    // owner replacing its own handle gets no call.
    if (deviceOwner_ && deviceOwner_ != owner) deviceOwner_->releaseDeviceTexture(this);
    deviceOwner_ = owner;
    device_ = handle;
}

}  // namespace eng
