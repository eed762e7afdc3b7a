#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

/// One terrain rectangle of a map segment. The point is in the segment's own coordinates
/// (origin at its bottom-left corner); terrain tests read it as the bottom-left corner, while
/// `getRect` reads it as the centre. Both readings are relied on by the collision passes.
class Cell : public eng::Ref {
public:
    enum CellType {
        CELL_GROUND = 1000,      ///< walkable ground
        CELL_STEP = 1001,        ///< raised block: stand on top, blocked by its side
        CELL_ENEMY = 1002,       ///< body of a standing enemy: a wall strip on its left face
        CELL_CHASE_FLY = 1003,   ///< sends the chaser into its flying jump
        CELL_CHASE_JUMP = 1004,  ///< makes the chaser jump
        CELL_VICTORY = 1005,     ///< kept, never acted on
        CELL_BRIDGE = 1006,      ///< ground only while the segment's bridge is shown
        CELL_CLEARED = 1007,     ///< an enemy body knocked away: nothing reacts to it
    };

    /// Zero point and size; set the type before use. Autoreleased; nullptr on failure.
    static Cell* create();
    static Cell* create(const eng::Vec2& point, const eng::Size& size);
    static Cell* create(float x, float y, float width, float height);
    static Cell* create(CellType type);
    static Cell* create(const eng::Vec2& point, const eng::Size& size, CellType type);
    static Cell* create(float x, float y, float width, float height, CellType type);

    /// The type a "cell" object's name stands for; unknown names are chaser jump marks.
    static CellType typeForName(const std::string& name);

    virtual const eng::Vec2& getCellPoint() const { return cellPoint_; }
    virtual void setCellPoint(const eng::Vec2& p) { cellPoint_ = p; }
    virtual CellType getType() const { return type_; }
    virtual void setType(CellType t) { type_ = t; }
    virtual CellType getYuanType() const { return yuanType_; }
    virtual void setYuanType(CellType t) { yuanType_ = t; }
    virtual const eng::Size& getSize() const { return size_; }
    virtual void setSize(const eng::Size& s) { size_ = s; }

    /// Sets point and size through the virtual setters.
    void setCell(float x, float y, float width, float height);
    void setCell(const eng::Vec2& point, const eng::Size& size);

    /// origin + cell point: the cell's point in the segment's parent when origin is the segment's position.
    eng::Vec2 getCurrentPoint(const eng::Vec2& origin) const;
    /// Collision rectangle around the current point; an enemy body is a 20-wide strip on its left face.
    eng::Rect getRect(const eng::Vec2& origin) const;

private:
    eng::Vec2 cellPoint_;
    CellType type_ = CELL_GROUND;  // callers set it; only the zero-argument factories leave this
    CellType yuanType_ = CELL_GROUND;
    eng::Size size_;
};
