#pragma once
#include "actors/BaseEnemy.h"

/// Ground spikes. Destroying them only floats the score; the run marks them out of play itself.
class EnemyDici final : public BaseEnemy {
public:
    /// A spikes enemy of the named armature; autoreleased, nullptr on failure.
    static EnemyDici* create(const std::string& armatureName);
    void initEmemy() override;
    void dest() override;
    void resume() override;

protected:
    std::string labelImage() const override { return "fonts/font_dc.png"; }
    std::string labelText() const override { return "400"; }
};
