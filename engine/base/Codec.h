#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

/// Standard base64 to bytes. White space is skipped and decoding stops at the first '='.
/// nullopt when another character outside the alphabet appears.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

/// Inflates a zlib or gzip stream (the header tells which). nullopt when the data is corrupt,
/// cut short, or would inflate to more than `limit` bytes.
std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& data, size_t limit);

/// True when `data` starts like a zlib or gzip stream.
bool looksCompressed(const std::vector<uint8_t>& data);

}  // namespace eng
