#pragma once
#include "engine/scene/Scene.h"

namespace eng {
class ControlSlider;
}

/// Stands in for a run asked for before the run's part is in (start/RunResources): the loading
/// screen's bar and running hero, the bar following the part's progress, then the run.
class RunWaitLayer final : public eng::Layer {
public:
    /// A new scene holding a new waiting screen, autoreleased.
    static eng::Scene* createScene();
    static RunWaitLayer* create();
    bool init() override;
    void onEnter() override;

    eng::ControlSlider* getProgressBar() const { return progressBar; }

private:
    void follow(float dt);

    eng::ControlSlider* progressBar = nullptr;  // a child of this layer
    bool leaving = false;
};
