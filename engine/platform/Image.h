#pragma once
#include <cstdint>
#include <vector>

namespace eng {

/// Decoded picture: straight (not premultiplied) RGBA, 8 bits per channel, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace eng
