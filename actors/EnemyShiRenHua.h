#pragma once
#include "actors/BaseEnemy.h"

/// The man-eating flower: a body the hero must not touch and a top it can land on.
class EnemyShiRenHua final : public BaseEnemy {
public:
    /// A flower of the named armature; autoreleased, nullptr on failure.
    static EnemyShiRenHua* create(const std::string& armatureName);
    void initEmemy() override;
    void dest() override;
    void resume() override;
    /// Body below the top, 10 in from the left and 20 up from the bottom.
    eng::Rect getRect(const eng::Vec2& segmentPosition) const override;
    /// A 50-high strip reaching 40 above the top edge.
    eng::Rect getRectTop(const eng::Vec2& segmentPosition) const override;

protected:
    std::string labelImage() const override { return "fonts/font_srh.png"; }
    std::string labelText() const override { return "300"; }
};
