#pragma once
#include "engine/scene/Scene.h"

class OptionsLayer;

/// The run's pause overlay: continue (resume after the HUD's countdown), leave for the loading
/// screen, or the options screen over it. Built hidden by the HUD; its buttons act only while it is visible.
class PauseLayer final : public eng::Layer {
public:
    static constexpr int kMenuTag = 10000;
    static constexpr int kContinueTag = 10001;
    static constexpr int kLeaveTag = 10002;
    static constexpr int kOptionsTag = 10003;

    static PauseLayer* create();
    static eng::Scene* createScene();
    bool init() override;
    /// The options screen over the overlay, once its button has opened it (nullptr before).
    OptionsLayer* getOptions() const { return options; }
    /// Handler of the buttons, told apart by tag.
    void pause_menu(eng::Ref* sender);

    /// The last overlay built; the handlers hide it through this.
    static PauseLayer* MyThis;
    ~PauseLayer() override;

private:
    OptionsLayer* options = nullptr;  // child
};
