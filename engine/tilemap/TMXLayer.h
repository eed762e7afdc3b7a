#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TileBlocks.h"

namespace eng {

class Texture2D;

/// One tile layer of a map, a node of the map's size. Its tiles are kept as prepared vertex
/// batches, rebuilt only when a tile changes: the opaque tiles of one tile set copied into one
/// picture and drawn as a few large rectangles (TileBlocks), the rest one batch per tile-set
/// texture. Drawing a layer costs one draw call per texture.
class TMXLayer final : public Node {
public:
    /// `map` must stay alive while the layer is built (the map's tile sets are read).
    static TMXLayer* create(const TMXLayerInfo& info, const TMXMapInfo& map);
    TMXLayer() = default;
    ~TMXLayer() override;

    const std::string& getLayerName() const { return name_; }
    /// Layer size in tiles.
    Size getLayerSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    Size getMapTileSize() const { return tileSize_; }
    /// Global id at a tile coordinate (column, row from the top), flags masked off; 0 when empty
    /// or outside the layer.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate) const;
    /// Raw id with its flip flags.
    uint32_t getTileGIDWithFlagsAt(const Vec2& tileCoordinate) const;
    /// Sets a tile (flags included, 0 clears); outside the layer does nothing.
    void setTileGID(uint32_t gidWithFlags, const Vec2& tileCoordinate);
    void removeTileAt(const Vec2& tileCoordinate) { setTileGID(0, tileCoordinate); }
    /// Bottom-left of a tile in layer space.
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;
    const ValueMap& getProperties() const { return properties_; }
    Value getProperty(const std::string& name) const;

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;
    /// Number of vertex batches the layer submits per draw (tests and benchmarks).
    size_t getBatchCount();
    /// Frees the merged tiles' picture and its device copy until the layer is drawn again
    /// (it is copied from the tile set anew then): for a layer that has gone off screen.
    void releaseMergedTiles();

    bool init(const TMXLayerInfo& info, const TMXMapInfo& map);

private:
    struct Batch {
        Texture2D* texture = nullptr;  // owned by the texture cache, retained while we draw it
        std::vector<Vertex> vertices;  // layer space, colour white
        std::vector<int> indices;
    };
    struct TilesetRef {
        TMXTilesetInfo info;
        Texture2D* texture = nullptr;  // retained; nullptr when the image failed
    };
    void rebuildBatches();
    /// The tile set drawing `gid`, or nullptr when none or its image failed.
    const TilesetRef* tilesetFor(uint32_t gid) const;
    /// Makes the merged picture's batch and marks the cells it draws in mergedCells_.
    void mergeOpaqueTiles();

    std::string name_;
    int width_ = 0, height_ = 0;
    Size tileSize_;
    std::vector<uint32_t> gids_;
    std::vector<TilesetRef> tilesets_;
    ValueMap properties_;
    std::vector<Batch> batches_;
    RefPtr<Texture2D> merged_;       // the merged tiles' picture; nullptr when nothing merges
    std::vector<bool> mergedCells_;  // row-major, as gids_; empty when nothing merges
    std::vector<Vertex> scratch_;
    bool dirty_ = true;
};

}  // namespace eng
