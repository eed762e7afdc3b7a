#pragma once
#include "actors/BaseEnemy.h"

/// Ground spikes. Destroying them only floats the score.
class EnemyDici final : public BaseEnemy {
public:
    /// A spikes enemy of the named armature; autoreleased, nullptr on failure.
    static EnemyDici* create(const std::string& armatureName);
    void initEmemy() override;
    void dest() override;
    void resume() override;
    /// Out of play, but destroyed (its score floated) only by a grown hero.
    void touched(bool heroGrown) override;

protected:
    std::string labelImage() const override { return "fonts/font_dc.png"; }
    std::string labelText() const override { return "400"; }
};
