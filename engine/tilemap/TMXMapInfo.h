#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace eng {

/// Flag bits the editor stores in the top of a tile's global id.
constexpr uint32_t kTileFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTileFlippedVertically = 0x40000000u;
constexpr uint32_t kTileFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTileRotatedHex120 = 0x10000000u;
constexpr uint32_t kTileFlagsMask = 0xF0000000u;

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    int columns = 0;     ///< 0 until known from the file or the image width
    int tileCount = 0;
    std::string imageFile;  ///< joined with the folder of the file that named it
    Size imageSize;         ///< from the file; 0 when not given

    /// Texture rectangle (pixels, origin top-left of the image) of a tile of this set.
    Rect rectForGid(uint32_t gid) const;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0, height = 0;   ///< in tiles
    std::vector<uint32_t> gids;  ///< row-major from the top row, flag bits kept
    bool visible = true;
    float opacity = 1;
    Vec2 offset;                 ///< pixels, y down as in the file
    ValueMap properties;
};

struct TMXObjectGroupInfo {
    std::string name;
    std::vector<ValueMap> objects;
    ValueMap properties;
};

/// A parsed orthogonal map file: tile sets, tile layers in file order, object groups. Object
/// positions are converted so the origin is the map's bottom-left and (x, y) is the object's
/// bottom-left corner.
class TMXMapInfo {
public:
    /// Parses `file` (through FileUtils); nullptr and `error` set on any failure.
    static std::unique_ptr<TMXMapInfo> parse(const std::string& file, std::string& error);
    /// Parses map text; external tile sets and images resolve against `folder`.
    static std::unique_ptr<TMXMapInfo> parseText(const std::string& text, const std::string& folder,
                                                 std::string& error);

    int width = 0, height = 0;  ///< in tiles
    Size tileSize;              ///< pixels
    std::vector<TMXTilesetInfo> tilesets;  ///< sorted by first gid
    std::vector<TMXLayerInfo> layers;
    std::vector<TMXObjectGroupInfo> objectGroups;
    ValueMap properties;

    /// The tile set holding `gid` (flags masked off), or nullptr.
    const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;
};

}  // namespace eng
