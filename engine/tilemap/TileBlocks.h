#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace eng {

/// A layer's opaque tiles of one tile set copied into one picture, so solid ground is drawn as
/// a few large rectangles: the rasteriser pays per rectangle as well as per pixel. A long run
/// of equal columns (flat ground) is stored as a few of them and drawn as several rectangles
/// reading the same ones, so the picture stays small however long the ground is.
struct TileBlocks {
    /// Design columns [col0, col1) of a block drawn from its stored columns from `stored0` on.
    struct Piece {
        int col0, col1, stored0;
    };
    /// Cells [col0, col1) × [row0, row1), rows counted from the top; its stored columns start
    /// at (x, y) of the picture, inside a ring of copies of their edge pixels (as the tile set's
    /// own tiles have, so filtering at its sides reads what the single tiles gave).
    struct Block {
        int col0, row0, col1, row1;
        int x, y;
        std::vector<int> stored;    // the layer column whose tiles each stored column holds
        std::vector<Piece> pieces;  // left to right, meeting exactly
    };
    /// Columns a rectangle reads from a run of equal ones, at most.
    static constexpr int kRunColumns = 8;

    RefPtr<Texture2D> tileset;
    TMXTilesetInfo info;
    int layerWidth = 0;            // in tiles: the row length of `gids`
    std::vector<uint32_t> gids;    // the layer's, row-major from the top
    int tileWidth = 0, tileHeight = 0;
    std::vector<Block> blocks;
    int pictureWidth = 0, pictureHeight = 0;

    /// Covers the cells `mergeable` marks (row-major, `width` × `height`) with rectangles,
    /// each as wide and then as tall as it goes, row by row; cells a rectangle of two or more
    /// cells cannot take stay unmarked in `taken`. Finds each one's runs of equal columns (from
    /// `gids`) and lays the stored columns out in the picture.
    void findBlocks(const std::vector<bool>& mergeable, int width, int height, std::vector<bool>& taken);
    /// The picture: every block's tiles and its ring, opaque black between them (so all of it
    /// is opaque). False when the tile set's pixels cannot be read (they are read from its file
    /// again when they were released, then released again).
    bool compose(Image& out) const;

private:
    /// Fills `b.stored` and `b.pieces` from its columns' tiles.
    void storeColumns(Block& b) const;
};

}  // namespace eng
