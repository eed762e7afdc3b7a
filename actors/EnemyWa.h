#pragma once
#include "actors/BaseEnemy.h"

/// The frog: hops up and down for ever, even after it was destroyed.
class EnemyWa final : public BaseEnemy {
public:
    /// A frog of the named armature; autoreleased, nullptr on failure.
    static EnemyWa* create(const std::string& armatureName);
    /// Living look, and the endless hop starts.
    void initEmemy() override;
    void dest() override;
    void resume() override;

protected:
    std::string labelImage() const override { return "fonts/font_wawa.png"; }
    std::string labelText() const override { return "300"; }
};
