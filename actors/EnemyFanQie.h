#pragma once
#include "actors/BaseEnemy.h"

/// The tomato: touching it splashes the screen.
class EnemyFanQie final : public BaseEnemy {
public:
    /// A tomato of the named armature; autoreleased, nullptr on failure.
    static EnemyFanQie* create(const std::string& armatureName);
    void initEmemy() override;
    void dest() override;
    void resume() override;

protected:
    std::string labelImage() const override { return "fonts/font_fq.png"; }
    std::string labelText() const override { return "300"; }
};
