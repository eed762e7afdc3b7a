#include "engine/tilemap/TileBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace eng {
namespace {

constexpr int kShelfWidth = 2048;  // pixels; a wider block gets a shelf of its own

}  // namespace

void TileBlocks::storeColumns(Block& b) const {
    b.stored.clear();
    b.pieces.clear();
    auto sameColumn = [&](int a, int c) {
        for (int row = b.row0; row < b.row1; ++row) {
            const size_t at = size_t(row) * size_t(layerWidth);
            if (gids[at + size_t(a)] != gids[at + size_t(c)]) return false;
        }
        return true;
    };
    // Each rectangle reads its stored columns with their true neighbours on both sides, so
    // filtering across every seam reads what one long picture gave: a run of m equal columns
    // keeps K + 2 of them (K = kRunColumns); the first rectangle reads the first K (after the
    // run before), the middle ones the K after the first stored column, the last one the
    // stored run's end (before the run after).
    constexpr int k = kRunColumns;
    auto extend = [&](int columns) {
        if (b.pieces.empty()) b.pieces.push_back({b.col0, b.col0, 0});
        b.pieces.back().col1 += columns;
    };
    for (int start = b.col0; start < b.col1;) {
        int end = start + 1;
        while (end < b.col1 && sameColumn(start, end)) ++end;
        const int m = end - start;
        const int first = int(b.stored.size());
        b.stored.insert(b.stored.end(), size_t(std::min(m, k + 2)), start);
        if (m <= k + 2) {
            extend(m);
        } else {
            extend(k);
            const int last = (m - k - 1) % k + 1;
            int col = start + k;
            for (; col < end - last; col += k) b.pieces.push_back({col, col + k, first + 1});
            b.pieces.push_back({col, end, first + k + 2 - last});
        }
        start = end;
    }
}

void TileBlocks::findBlocks(const std::vector<bool>& mergeable, int width, int height, std::vector<bool>& taken) {
    taken.assign(mergeable.size(), false);
    blocks.clear();
    auto untaken = [&](int col, int row) {
        const size_t i = size_t(row) * size_t(width) + size_t(col);
        return mergeable[i] && !taken[i];
    };
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (!untaken(col, row)) continue;
            int col1 = col + 1;
            while (col1 < width && untaken(col1, row)) ++col1;
            int row1 = row + 1;
            while (row1 < height) {
                bool whole = true;
                for (int c = col; c < col1 && whole; ++c) whole = untaken(c, row1);
                if (!whole) break;
                ++row1;
            }
            if ((col1 - col) * (row1 - row) < 2) continue;  // a lone tile gains nothing from a copy
            for (int r = row; r < row1; ++r)
                for (int c = col; c < col1; ++c) taken[size_t(r) * size_t(width) + size_t(c)] = true;
            blocks.push_back({col, row, col1, row1, 0, 0, {}, {}});
        }
    }
    // Shelves left to right, each block inside its one-pixel ring.
    int x = 0, y = 0, shelf = 0;
    pictureWidth = pictureHeight = 0;
    for (Block& b : blocks) {
        storeColumns(b);
        const int w = int(b.stored.size()) * tileWidth + 2, h = (b.row1 - b.row0) * tileHeight + 2;
        if (x > 0 && x + w > kShelfWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        b.x = x + 1;
        b.y = y + 1;
        x += w;
        shelf = std::max(shelf, h);
        pictureWidth = std::max(pictureWidth, x);
    }
    pictureHeight = y + shelf;
    // Sides of powers of two make every block's texture coordinates exact: at 451 / 900 the
    // rasteriser took the ring's column for the block's first and drew the ground a pixel late.
    pictureWidth = int(std::bit_ceil(unsigned(pictureWidth)));
    pictureHeight = int(std::bit_ceil(unsigned(pictureHeight)));
}

bool TileBlocks::compose(Image& out) const {
    Texture2D* source = tileset.get();
    if (!source) return false;
    const bool hadPixels = source->hasPixels();
    if (!hadPixels && !source->reloadPixels()) return false;
    const Image& tiles = source->getImage();
    out.width = pictureWidth;
    out.height = pictureHeight;
    out.rgba.assign(size_t(pictureWidth) * size_t(pictureHeight) * 4, 0);
    for (size_t alpha = 3; alpha < out.rgba.size(); alpha += 4) out.rgba[alpha] = 255;
    const size_t rowBytes = size_t(tileWidth) * 4;
    auto at = [&](int x, int y) { return out.rgba.data() + (size_t(y) * size_t(pictureWidth) + size_t(x)) * 4; };
    for (const Block& b : blocks) {
        for (int row = b.row0; row < b.row1; ++row) {
            for (size_t k = 0; k < b.stored.size(); ++k) {
                const Rect r = info.rectForGid(gids[size_t(row) * size_t(layerWidth) + size_t(b.stored[k])]);
                const int sx = int(r.getMinX()), sy = int(r.getMinY());
                const int dx = b.x + int(k) * tileWidth, dy = b.y + (row - b.row0) * tileHeight;
                for (int line = 0; line < tileHeight; ++line)
                    std::memcpy(at(dx, dy + line),
                                tiles.rgba.data() + (size_t(sy + line) * size_t(tiles.width) + size_t(sx)) * 4, rowBytes);
            }
        }
        const int w = int(b.stored.size()) * tileWidth, h = (b.row1 - b.row0) * tileHeight;
        std::memcpy(at(b.x, b.y - 1), at(b.x, b.y), size_t(w) * 4);
        std::memcpy(at(b.x, b.y + h), at(b.x, b.y + h - 1), size_t(w) * 4);
        for (int y = b.y - 1; y <= b.y + h; ++y) {
            std::memcpy(at(b.x - 1, y), at(b.x, y), 4);
            std::memcpy(at(b.x + w, y), at(b.x + w - 1, y), 4);
        }
    }
    if (!hadPixels) source->releasePixels();
    return true;
}

}  // namespace eng
