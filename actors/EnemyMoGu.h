#pragma once
#include "actors/BaseEnemy.h"

/// The mushroom: the hero bounces off its top; it has no score label.
class EnemyMoGu final : public BaseEnemy {
public:
    /// A mushroom of the named armature; autoreleased, nullptr on failure.
    static EnemyMoGu* create(const std::string& armatureName);
    void initEmemy() override;
    /// Out of play and squashed; its "mogu" frame event brings the living movement back.
    void dest() override;
    void resume() override;
    /// Only a puff of smoke: the mushroom stays in play.
    void shotDown() override;
    /// A 30-high strip floating 10 above the top edge.
    eng::Rect getRectTop(const eng::Vec2& segmentPosition) const override;
};
