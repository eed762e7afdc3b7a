#pragma once
#include "actors/BaseEnemy.h"

/// The bird: hovers in place on screen for 1.5 s once the run brings it near, then flies off left.
class EnemyBrid final : public BaseEnemy {
public:
    /// A bird of the named armature; autoreleased, nullptr on failure.
    static EnemyBrid* create(const std::string& armatureName);
    void initEmemy() override;
    void dest() override;
    /// Living look back at the start point, ready to hover again.
    void resume() override;

    /// The bird has started hovering.
    virtual bool getIsFly() const { return isFly_; }
    virtual void setIsFly(bool f) { isFly_ = f; }

    /// One hover step: cancels the world's scroll for `dt` seconds; the first call arms the launch.
    /// Does nothing once launched.
    void fly(float dt);
    void hover(float dt) override { fly(dt); }
    bool isHovering() const override { return getIsFly() && !getBridFly(); }
    /// The launch, 1.5 s after the first hover step: no more hovering; a living bird flies off.
    void update_animation(float dt);

protected:
    std::string labelImage() const override { return "fonts/font_brid.png"; }
    std::string labelText() const override { return "400"; }

private:
    /// Stops a flight and a pending launch left from an earlier pass.
    void stopFlight();

    bool isFly_ = false;
};
