/*
 * Turns encoded data into plain bytes: base64 text by collecting bits, and zlib or gzip streams by
 * inflating them chunk by chunk. The functions share no state, and failure is nullopt, so an empty
 * vector is a real result.
 */
#include "engine/base/Codec.h"

#include <zlib.h>

namespace eng {

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') break;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        const int v = value(c);
        if (v < 0) return std::nullopt;
        // Six bits arrive per character and a byte leaves once eight are there: "TWFu" gives 19,
        // 22, 5 and 46, which become 77, 97 and 110.
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    // Bits short of a byte are dropped: "TQ" gives 77 and four spare bits, so missing padding is
    // no error.
    return out;
}

bool looksCompressed(const std::vector<uint8_t>& data) {
    if (data.size() <= 2) return false;
    const bool gzip = data[0] == 0x1f && data[1] == 0x8b;
    // The first two bytes, read as one number, must divide by 31: 0x78 0x9c is 30876, or 31 times
    // 996.
    const bool zlib = (data[0] & 0x0f) == 8 && ((data[0] << 8) | data[1]) % 31 == 0;
    return gzip || zlib;
}

std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& data, size_t limit) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;  // 32: detect gzip or zlib header
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        if (out.size() > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Input used up without the stream's end: the data was cut short.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            // A full chunk would prove nothing here, since zlib may still hold output for the next
            // round.
            rc = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace eng
