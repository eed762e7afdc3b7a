#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/Image.h"

namespace eng {

/// Turns encoded image bytes (PNG, JPEG) into pixels. Implementations are safe to call from the
/// texture loader's worker thread.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    /// Decodes `bytes` into `out`; false when the data is not a readable image.
    virtual bool decode(const std::vector<uint8_t>& bytes, Image& out) const = 0;
};

}  // namespace eng
