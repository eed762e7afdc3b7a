/*
 * Turns a parsed tile layer into textured quads and draws them. init copies the ids and retains
 * the tile-set textures; setTileGID only marks the layer dirty, and the next draw or getBatchCount
 * rebuilds the batches. A rebuild first lets mergeOpaqueTiles claim cells, then gives each
 * remaining cell that has a usable tile set its own quad. Rows in gids_ count from the top while
 * vertices are y-up, so every conversion between the two goes through height_.
 */
#include "engine/tilemap/TMXLayer.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

TMXLayer* TMXLayer::create(const TMXLayerInfo& info, const TMXMapInfo& map) {
    return createAutoreleased<TMXLayer>(info, map);
}

TMXLayer::~TMXLayer() {
    // Pairs with the retain in init; batches hold the same pointers without a reference of their
    // own.
    for (TilesetRef& ts : tilesets_)
        if (ts.texture) ts.texture->release();
}

bool TMXLayer::init(const TMXLayerInfo& info, const TMXMapInfo& map) {
    name_ = info.name;
    setName(info.name);
    width_ = info.width;
    height_ = info.height;
    tileSize_ = map.tileSize;
    gids_ = info.gids;
    properties_ = info.properties;
    setVisible(info.visible);
    // The added 0.5 rounds to nearest: an opacity of 0.5 gives 127.5 + 0.5 = 128. The parser has
    // already clamped the value to 0..1, so the cast stays in range.
    setOpacity(static_cast<uint8_t>(info.opacity * 255.0f + 0.5f));
    setContentSize(Size(static_cast<float>(width_) * tileSize_.width, static_cast<float>(height_) * tileSize_.height));
    // The file's offset is y-down.
    setPosition(Vec2(info.offset.x, -info.offset.y));
    for (const TMXTilesetInfo& ts : map.tilesets) {
        TilesetRef ref{ts, nullptr};
        // A missing image is logged by the texture cache; its tiles are then left out.
        if (!ts.imageFile.empty()) ref.texture = TextureCache::getInstance().addImage(ts.imageFile);
        if (ref.texture) {
            ref.texture->retain();
            // Reached when neither the file nor its stated image width gave a column count. The
            // real picture decides: 100 pixels of 32-pixel tiles without margin or spacing give 3.
            if (ref.info.columns <= 0) {
                const int w = ref.texture->getPixelsWide();
                ref.info.columns = std::max(1, static_cast<int>((static_cast<float>(w - 2 * ts.margin + ts.spacing)) /
                                                                (ts.tileSize.width + static_cast<float>(ts.spacing))));
            }
        }
        tilesets_.push_back(std::move(ref));
    }
    return true;
}

uint32_t TMXLayer::getTileGIDWithFlagsAt(const Vec2& tileCoordinate) const {
    const int col = static_cast<int>(tileCoordinate.x), row = static_cast<int>(tileCoordinate.y);
    // The sign is tested on the floats because the cast truncates towards zero: -0.5 would
    // otherwise count as column 0.
    if (tileCoordinate.x < 0 || tileCoordinate.y < 0 || col >= width_ || row >= height_) return 0;
    return gids_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(col)];
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate) const {
    return getTileGIDWithFlagsAt(tileCoordinate) & ~kTileFlagsMask;
}

void TMXLayer::setTileGID(uint32_t gidWithFlags, const Vec2& tileCoordinate) {
    const int col = static_cast<int>(tileCoordinate.x), row = static_cast<int>(tileCoordinate.y);
    if (tileCoordinate.x < 0 || tileCoordinate.y < 0 || col >= width_ || row >= height_) return;
    uint32_t& gid = gids_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(col)];
    // Writing the same id again keeps the prepared batches.
    if (gid == gidWithFlags) return;
    gid = gidWithFlags;
    // Only a mark, so many changes between two frames cost one rebuild.
    dirty_ = true;
}

Vec2 TMXLayer::getPositionAt(const Vec2& tileCoordinate) const {
    // Fractions are dropped first, so a point anywhere in a cell gives that cell's corner. In a
    // layer 10 rows high with 32-pixel tiles, row 0 lies at y = 288 and row 9 at 0.
    return {static_cast<float>(static_cast<int>(tileCoordinate.x)) * tileSize_.width,
            static_cast<float>(height_ - 1 - static_cast<int>(tileCoordinate.y)) * tileSize_.height};
}

Value TMXLayer::getProperty(const std::string& name) const {
    const auto it = properties_.find(name);
    return it == properties_.end() ? Value() : it->second;
}

size_t TMXLayer::getBatchCount() {
    if (dirty_) rebuildBatches();
    return batches_.size();
}

void TMXLayer::releaseMergedTiles() {
    // The batch and mergedCells_ stay as they are; only the picture's contents go, so no rebuild
    // is needed afterwards.
    if (merged_) merged_->unload();
}

const TMXLayer::TilesetRef* TMXLayer::tilesetFor(uint32_t gid) const {
    const TilesetRef* tileset = nullptr;
    // The last match wins, which relies on tilesets_ keeping the parsed map's ascending firstGid
    // order: with sets starting at 1 and 101, id 150 ends at the second.
    for (const TilesetRef& ts : tilesets_)
        if (ts.info.firstGid <= gid) tileset = &ts;
    if (!tileset || !tileset->texture) return nullptr;
    // A tileCount of 0 skips the test. With firstGid 101 and 50 tiles, id 150 passes (offset 49)
    // and 151 gives nullptr.
    if (tileset->info.tileCount > 0 && gid - tileset->info.firstGid >= static_cast<uint32_t>(tileset->info.tileCount))
        return nullptr;
    return tileset;
}

void TMXLayer::mergeOpaqueTiles() {
    // Cleared ahead of the early returns below, so that a layer with nothing to merge leaves no
    // old marks that would make rebuildBatches skip cells.
    merged_.reset();
    mergedCells_.clear();
    const int tw = static_cast<int>(tileSize_.width), th = static_cast<int>(tileSize_.height);
    // Blocks are laid out in whole pixels, so a fractional tile size turns merging off.
    if (tw <= 0 || th <= 0 || static_cast<float>(tw) != tileSize_.width || static_cast<float>(th) != tileSize_.height)
        return;
    // Unflipped, grid-sized tiles whose texels (and the ring filtering reads) are all opaque;
    // of the first tile set that has any. Any other tile is drawn on its own, after them.
    std::vector<bool> mergeable(gids_.size(), false);
    const TilesetRef* chosen = nullptr;
    for (size_t i = 0; i < gids_.size(); ++i) {
        const uint32_t raw = gids_[i];
        if (raw == 0 || (raw & kTileFlagsMask)) continue;
        const TilesetRef* tileset = tilesetFor(raw);
        if (!tileset || (chosen && tileset != chosen) || tileset->texture->isOneColour()) continue;
        const Rect source = tileset->info.rectForGid(raw);
        if (source.size.width != tileSize_.width || source.size.height != tileSize_.height) continue;
        const int x0 = static_cast<int>(source.getMinX()), y0 = static_cast<int>(source.getMinY());
        if (x0 < 0 || y0 < 0 || x0 + tw > tileset->texture->getPixelsWide() ||
            y0 + th > tileset->texture->getPixelsHigh() || !tileset->texture->isRegionOpaque(x0 - 1, y0 - 1, x0 + tw + 1, y0 + th + 1))
            continue;
        // Fixed by the first tile that passes every test; from then on tiles of other sets are
        // refused above.
        chosen = tileset;
        mergeable[i] = true;
    }
    if (!chosen) return;
    // Shared with the lambda below, which composes the picture after this function has returned.
    auto blocks = std::make_shared<TileBlocks>();
    blocks->tileset = chosen->texture;
    blocks->info = chosen->info;
    blocks->layerWidth = width_;
    blocks->gids = gids_;
    blocks->tileWidth = tw;
    blocks->tileHeight = th;
    std::vector<bool> taken;
    blocks->findBlocks(mergeable, width_, height_, taken);
    if (blocks->blocks.empty()) return;
    // Put together when an upload first needs it: a run lays all its segments at once, and the
    // ones off screen need no picture yet (headless runs never do).
    Texture2D* texture = Texture2D::createOpaque(blocks->pictureWidth, blocks->pictureHeight,
                                                 [blocks](Image& out) { return blocks->compose(out); });
    if (!texture) return;
    // merged_ keeps the picture alive for the raw pointer in its batch.
    merged_ = texture;
    mergedCells_ = std::move(taken);
    Batch batch{texture, {}, {}};
    const float pw = static_cast<float>(blocks->pictureWidth), ph = static_cast<float>(blocks->pictureHeight);
    for (const TileBlocks::Block& b : blocks->blocks) {
        // row1 is exclusive and rows count down: with 10 rows of 32 pixels, rows 2 to 5 span y
        // from 160 to 256.
        const float y0 = static_cast<float>((height_ - b.row1) * th), y1 = static_cast<float>((height_ - b.row0) * th);
        const float vTop = static_cast<float>(b.y) / ph, vBottom = static_cast<float>(b.y + (b.row1 - b.row0) * th) / ph;
        for (const TileBlocks::Piece& piece : b.pieces) {
            const float x0 = static_cast<float>(piece.col0 * tw), x1 = static_cast<float>(piece.col1 * tw);
            // A piece is shown at col0 but read from column stored0 of its block, so the two may
            // differ. With b.x = 0, stored0 = 2 and 32-pixel tiles, columns 5 to 8 read pixels 64
            // to 160.
            const int left = b.x + piece.stored0 * tw, right = left + (piece.col1 - piece.col0) * tw;
            const float u0 = static_cast<float>(left) / pw, u1 = static_cast<float>(right) / pw;
            const int base = static_cast<int>(batch.vertices.size());
            batch.vertices.push_back(Vertex{x0, y0, {}, u0, vBottom});
            batch.vertices.push_back(Vertex{x1, y0, {}, u1, vBottom});
            batch.vertices.push_back(Vertex{x0, y1, {}, u0, vTop});
            batch.vertices.push_back(Vertex{x1, y1, {}, u1, vTop});
            for (int index : {0, 1, 2, 2, 1, 3}) batch.indices.push_back(base + index);
        }
    }
    batches_.push_back(std::move(batch));
}

void TMXLayer::rebuildBatches() {
    dirty_ = false;
    // Must come before mergeOpaqueTiles, which drops the old picture that a batch may still point
    // to and adds the new batch as the first one drawn.
    batches_.clear();
    mergeOpaqueTiles();
    for (int row = 0; row < height_; ++row) {
        for (int col = 0; col < width_; ++col) {
            const size_t cell = static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(col);
            if (!mergedCells_.empty() && mergedCells_[cell]) continue;
            const uint32_t raw = gids_[cell];
            const uint32_t gid = raw & ~kTileFlagsMask;
            if (gid == 0) continue;
            const TilesetRef* tileset = tilesetFor(gid);
            if (!tileset) continue;
            Batch* batch = nullptr;
            // Tile sets sharing one texture share a batch. The pointer is used for this cell only,
            // since a later push_back may move the batches.
            for (Batch& b : batches_)
                if (b.texture == tileset->texture) batch = &b;
            if (!batch) {
                batches_.push_back(Batch{tileset->texture, {}, {}});
                batch = &batches_.back();
            }
            const Texture2D& texture = *tileset->texture;
            const float tw = static_cast<float>(texture.getPixelsWide()), th = static_cast<float>(texture.getPixelsHigh());
            const Rect source = tileset->info.rectForGid(gid);
            // Tiles taller than the map grid grow upwards from the cell's bottom-left, as in the editor.
            const float x0 = static_cast<float>(col) * tileSize_.width;
            const float y0 = static_cast<float>(height_ - 1 - row) * tileSize_.height;
            const Vec2 corners[4] = {{x0, y0},
                                     {x0 + source.size.width, y0},
                                     {x0, y0 + source.size.height},
                                     {x0 + source.size.width, y0 + source.size.height}};
            // Corner positions within the tile picture, (0, 0) its top-left: BL, BR, TL, TR.
            static const float kLocal[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            // Indices count from the start of the batch, so each quad's six are shifted by the
            // vertices already there.
            const int base = static_cast<int>(batch->vertices.size());
            for (int i = 0; i < 4; ++i) {
                float lx = kLocal[i][0], ly = kLocal[i][1];
                // The editor applies the diagonal flip first, then the horizontal and vertical ones.
                if (raw & kTileFlippedHorizontally) lx = 1 - lx;
                if (raw & kTileFlippedVertically) ly = 1 - ly;
                // This maps a screen corner back to the picture, so the editor's steps are undone
                // in reverse and the diagonal comes last. With the horizontal and diagonal flags
                // set, the bottom-left corner (0, 1) becomes (1, 1) and the swap leaves it: the
                // picture's bottom-right, a quarter turn clockwise.
                if (raw & kTileFlippedDiagonally) std::swap(lx, ly);
                Vertex v;
                v.x = corners[i].x;
                v.y = corners[i].y;
                v.u = (source.getMinX() + lx * source.size.width) / tw;
                v.v = (source.getMinY() + ly * source.size.height) / th;
                batch->vertices.push_back(v);
            }
            for (int index : {0, 1, 2, 2, 1, 3}) batch->indices.push_back(base + index);
        }
    }
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    if (dirty_) rebuildBatches();
    const Color3B& c = getColor();
    const Color4B color{c.r, c.g, c.b, opacity};
    // The tile quads are prepared once; a frame only maps them to the screen.
    for (const Batch& batch : batches_) {
        // One buffer serves all batches and is overwritten by the next, so its vertices hold only
        // for the drawTriangles call below.
        scratch_.resize(batch.vertices.size());
        for (size_t i = 0; i < batch.vertices.size(); ++i) {
            const Vertex& v = batch.vertices[i];
            const Vec2 p = transform.apply(Vec2(v.x, v.y));
            scratch_[i] = Vertex{p.x, p.y, color, v.u, v.v};
        }
        renderer.drawTriangles(batch.texture, scratch_.data(), static_cast<int>(scratch_.size()), batch.indices.data(),
                               static_cast<int>(batch.indices.size()));
    }
}

}  // namespace eng
