#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng { class Sprite; }
class BaseHero;
class InfiniteLayer;

/// Short prompts for the three movement controls until the player has used each once. While
/// the hero runs through a level's hint stretch ("xs" rectangles jump, jump2 and fei) for a
/// control the profile does not list as learned, that control's bubble shows over its button;
/// the first use of the control hides it and is saved at once. The prompts only watch: they
/// never pause the run, a bubble the hero would be under is not drawn, and none shows while the
/// hero dashes (the controls do nothing then).
class ControlPrompts final : public eng::Node {
public:
    /// `hero` and `hud` are not owned: both are the run's children and live as long as it.
    static ControlPrompts* create(BaseHero* hero, InfiniteLayer* hud);
    bool init(BaseHero* hero, InfiniteLayer* hud);
    void onEnter() override;

    /// One frame: records a control the player has just used, then shows the prompt of the
    /// hint stretch the hero is in, if its control is still to be learned.
    void step();
    /// The control (User::LearnedControl) whose prompt is on screen, 0 when none.
    int getShown() const { return shown_; }
    eng::Sprite* getBubble() const { return bubble_; }

private:
    /// Bits of the controls the hero's state shows the player using right now.
    int controlsInUse() const;
    /// The control whose hint stretch holds the hero's centre, 0 when none.
    int controlNeededHere() const;
    void show(int control);

    BaseHero* hero_ = nullptr;
    eng::Sprite* bubble_ = nullptr;  // child; one bubble, its frame per control
    eng::Vec2 jumpAnchor_;           // where the tails point: over the jump and the fly buttons
    eng::Vec2 flyAnchor_;
    int shown_ = 0;
};
