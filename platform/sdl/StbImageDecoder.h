#pragma once
#include "engine/platform/ImageDecoder.h"

namespace eng {

/// PNG and JPEG decoding by the stb single-file decoder, compiled into the game: no image
/// library is loaded with it. Needs no display.
class StbImageDecoder final : public ImageDecoder {
public:
    bool decode(const std::vector<uint8_t>& bytes, Image& out) const override;
};

}  // namespace eng
