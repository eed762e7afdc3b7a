#pragma once
#include "engine/render/PicturesAhead.h"
#include "engine/scene/Scene.h"

/// The run's game-over overlay: revive (the run goes on) or close (the results follow).
/// Built hidden by the run scene; its buttons act only while it is visible.
class GameOver final : public eng::Layer {
public:
    static constexpr int kMenuTag = 10;
    static constexpr int kCloseTag = 10;
    static constexpr int kReviveTag = 11;

    static GameOver* create();
    static eng::Scene* createScene();
    bool init() override;
    void initUI();
    /// Handler of both buttons, told apart by tag.
    void GameOver_callback_menu(eng::Ref* sender);

    /// The last overlay built; the handler hides it through this.
    static GameOver* MyThis;
    ~GameOver() override;

private:
    /// While the overlay shows, the results screen's pictures are decoded, one a frame.
    void stepResultsAhead();

    eng::PicturesAhead resultsAhead_;
};
