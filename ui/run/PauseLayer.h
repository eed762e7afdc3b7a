#pragma once
#include "engine/scene/Scene.h"

/// The run's pause overlay: continue (resume after the HUD's countdown) or leave for the
/// loading screen. Built hidden by the HUD; its buttons act only while it is visible.
class PauseLayer final : public eng::Layer {
public:
    static constexpr int kMenuTag = 10000;
    static constexpr int kContinueTag = 10001;
    static constexpr int kLeaveTag = 10002;

    static PauseLayer* create();
    static eng::Scene* createScene();
    bool init() override;
    /// Handler of both buttons, told apart by tag.
    void pause_menu(eng::Ref* sender);

    /// The last overlay built; the handlers hide it through this.
    static PauseLayer* MyThis;
    ~PauseLayer() override;
};
