#pragma once
#include "actors/BaseEnemy.h"

/// The stone: terrain the hero stands on, breakable from below.
class EnemyShiTou final : public BaseEnemy {
public:
    /// A stone of the named armature; autoreleased, nullptr on failure.
    static EnemyShiTou* create(const std::string& armatureName);
    void initEmemy() override;
    void dest() override;
    void resume() override;
    /// A 20-high strip on the top edge, 30 in from the left.
    eng::Rect getRect(const eng::Vec2& segmentPosition) const override;
    /// The same strip, 30 high.
    eng::Rect getRectTop(const eng::Vec2& segmentPosition) const override;

protected:
    std::string labelImage() const override { return "fonts/font_st.png"; }
    std::string labelText() const override { return "200"; }
    float labelDivisorX() const override { return 14.0f; }
};
