/*
 * Builds a map node from parsed map data: a parse held ahead of time is used first, and the file
 * is parsed only when none is held. Sizes and properties are copied out, then each tile layer
 * becomes a child node and each object group goes into a list beside them. Lookups by name walk
 * those lists and return the first match.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/tilemap/TMXMapsAhead.h"

namespace eng {

TMXTiledMap* TMXTiledMap::create(const std::string& file) {
    auto* map = new TMXTiledMap();
    if (map->initWithTMXFile(file)) {
        map->autorelease();
        return map;
    }
    // A failed map was never handed to the autorelease pool, so it is deleted here directly.
    delete map;
    return nullptr;
}

bool TMXTiledMap::initWithTMXFile(const std::string& file) {
    std::string error;
    std::shared_ptr<const TMXMapInfo> info = TMXMapsAhead::getInstance().find(file);
    if (!info) info = TMXMapInfo::parse(file, error);
    if (!info) {
        log("TMXTiledMap: cannot load map '%s': %s", file.c_str(), error.c_str());
        return false;
    }
    mapSize_ = Size(static_cast<float>(info->width), static_cast<float>(info->height));
    tileSize_ = info->tileSize;
    properties_ = info->properties;
    // A map of 100 x 20 tiles of 32 x 32 pixels gets a content size of 3200 x 640.
    setContentSize(Size(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
    int z = 0;
    for (const TMXLayerInfo& layerInfo : info->layers) {
        TMXLayer* layer = TMXLayer::create(layerInfo, *info);
        layers_.pushBack(layer);
        addChild(layer, z++);
    }
    for (const TMXObjectGroupInfo& groupInfo : info->objectGroups) objectGroups_.pushBack(TMXObjectGroup::create(groupInfo));
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (TMXLayer* layer : layers_)
        if (layer->getLayerName() == name) return layer;
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
    for (TMXObjectGroup* group : objectGroups_)
        if (group->getGroupName() == name) return group;
    return nullptr;
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    const auto it = properties_.find(name);
    return it == properties_.end() ? Value() : it->second;
}

void TMXTiledMap::releaseMergedTiles() {
    for (TMXLayer* layer : layers_) layer->releaseMergedTiles();
}

}  // namespace eng
