#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXObjectGroup.h"

namespace eng {

/// An orthogonal tile map loaded from a map file. Tile layers are child nodes in file order
/// (visibility and opacity from the file); content size = map size × tile size.
class TMXTiledMap : public Node {
public:
    /// The loaded map, or nullptr with one log line naming the file when it is missing or broken.
    static TMXTiledMap* create(const std::string& file);

    /// Loads `file`; false (one log line naming the file) on failure. Subclasses call it from init.
    bool initWithTMXFile(const std::string& file);

    /// Tile layer by name, or nullptr.
    TMXLayer* getLayer(const std::string& name) const;
    /// Object group by name, or nullptr.
    TMXObjectGroup* getObjectGroup(const std::string& name) const;
    const RefVector<TMXObjectGroup>& getObjectGroups() const { return objectGroups_; }
    /// Map size in tiles.
    const Size& getMapSize() const { return mapSize_; }
    /// Tile size in pixels (= design units).
    const Size& getTileSize() const { return tileSize_; }
    const ValueMap& getProperties() const { return properties_; }
    Value getProperty(const std::string& name) const;
    /// Frees every layer's merged-tiles picture until it is drawn again (TMXLayer::releaseMergedTiles).
    void releaseMergedTiles();

private:
    Size mapSize_;
    Size tileSize_;
    ValueMap properties_;
    RefVector<TMXLayer> layers_;
    RefVector<TMXObjectGroup> objectGroups_;
};

}  // namespace eng
