#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "actors/BaseEnemy.h"
#include "actors/BaseProp.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "world/Cell.h"
#include "world/XSCell.h"

/// One map segment of a level: the engine tile map plus the terrain cells, props and enemies
/// placed by its object groups, a hidden floating-bridge layer and the links of the level ring.
class MyTiledMap : public eng::TMXTiledMap {
public:
    /// Loads the segment from a tile-map file; nullptr (with one log line) when the file cannot be
    /// loaded or lacks one of the "cell", "dj" and "prop" groups. Autoreleased.
    static MyTiledMap* create(const std::string& fileName);
    ~MyTiledMap() override;

    /// Next segment of the ring; not retained (the level's list owns the segments).
    virtual MyTiledMap* getNextMap() const { return nextMap_; }
    virtual void setNextMap(MyTiledMap* map) { nextMap_ = map; }
    /// Previous segment of the ring; not retained.
    virtual MyTiledMap* getPreMap() const { return preMap_; }
    virtual void setPreMap(MyTiledMap* map) { preMap_ = map; }

    /// Builds markers, cells, props and enemies from the object groups; called once by `create`.
    void initUI();
    /// One prop per "dj" object, in object order, at z-order 10.
    void initProps();
    /// One enemy per "prop" object, in object order, at z-order 9; stones and mushrooms add a cell.
    void initEnemy();
    /// Restores props, cell types and enemies for another pass; a nested call does nothing.
    void resumeProps();

    /// Shows or hides the floating bridge; nothing when the segment has none.
    void setFQiao(bool shown);
    /// Whether the bridge is shown; false when the segment has none.
    bool getFQiao() const;

    /// Terrain rectangles in load order: "cell" objects first, then enemy bodies.
    eng::RefVector<Cell>& getCells() { return cells_; }
    const eng::RefVector<Cell>& getCells() const { return cells_; }
    /// Props in "dj" object order.
    eng::RefVector<BaseProp>& getProps() { return props_; }
    const eng::RefVector<BaseProp>& getProps() const { return props_; }
    /// Enemies in "prop" object order.
    eng::RefVector<BaseEnemy>& getEnemies() { return enemies_; }
    const eng::RefVector<BaseEnemy>& getEnemies() const { return enemies_; }
    /// Marker rectangles of the "xs" group.
    const eng::RefVector<XSCell>& getMarkers() const { return markers_; }

private:
    MyTiledMap* nextMap_ = nullptr;  // not retained: the level list owns the ring
    MyTiledMap* preMap_ = nullptr;   // not retained
    eng::RefVector<Cell> cells_;
    eng::RefVector<BaseProp> props_;
    eng::RefVector<BaseEnemy> enemies_;
    eng::RefVector<XSCell> markers_;
    bool restoring_ = false;
    eng::TMXLayer* bridgeLayer_ = nullptr;  // owned by the tile map as a child; may be absent
};
