#pragma once
#include "engine/platform/ImageDecoder.h"

namespace eng {

/// PNG and JPEG decoding through SDL2_image. Needs no display.
class SdlImageDecoder final : public ImageDecoder {
public:
    SdlImageDecoder();
    bool decode(const std::vector<uint8_t>& bytes, Image& out) const override;
};

}  // namespace eng
