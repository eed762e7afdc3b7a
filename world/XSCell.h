#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

/// A marker rectangle of a segment's "xs" group. Kept by the segment; nothing in the run reads it.
class XSCell : public eng::Ref {
public:
    enum XSCellType {
        XS_UNKNOWN = -1,  ///< a marker whose name is none of the below
        XS_JUMP = 0,
        XS_JUMP2 = 1,
        XS_FEI = 2,
        XS_FEI1 = 3,
        XS_DJ = 4,
        XS_JN = 5,
    };

    /// Zero point and size; autoreleased, nullptr on failure.
    static XSCell* create();
    static XSCell* create(const eng::Vec2& point, const eng::Size& size);
    static XSCell* create(float x, float y, float width, float height);
    static XSCell* create(XSCellType type);
    static XSCell* create(const eng::Vec2& point, const eng::Size& size, XSCellType type);
    static XSCell* create(float x, float y, float width, float height, XSCellType type);

    /// The type an "xs" object's name stands for; XS_UNKNOWN for any other name.
    static XSCellType typeForName(const std::string& name);

    virtual const eng::Vec2& getXSCellPoint() const { return point_; }
    virtual void setXSCellPoint(const eng::Vec2& p) { point_ = p; }
    virtual XSCellType getType() const { return type_; }
    virtual void setType(XSCellType t) { type_ = t; }
    virtual XSCellType getYuanType() const { return yuanType_; }
    virtual void setYuanType(XSCellType t) { yuanType_ = t; }
    virtual const eng::Size& getSize() const { return size_; }
    virtual void setSize(const eng::Size& s) { size_ = s; }
    virtual bool getCollider() const { return collider_; }
    virtual void setCollider(bool c) { collider_ = c; }

    /// Sets point and size through the virtual setters.
    void setXSCell(float x, float y, float width, float height);
    void setXSCell(const eng::Vec2& point, const eng::Size& size);

    /// origin + marker point.
    eng::Vec2 getCurrentPoint(const eng::Vec2& origin) const;
    /// Rectangle of the marker's size centred on its current point.
    eng::Rect getRect(const eng::Vec2& origin) const;

private:
    eng::Vec2 point_;
    XSCellType type_ = XS_UNKNOWN;
    XSCellType yuanType_ = XS_UNKNOWN;
    eng::Size size_;
    bool collider_ = false;
};
