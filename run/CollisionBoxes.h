#pragma once
#include "engine/scene/Node.h"

class GameScene;

/// Draws the rectangles the run's passes test, over the run: terrain cells by type, the hero's
/// body, feet, front and head boxes, props, enemies (body and top) and the chaser. A designer's
/// view of what the game tests; it only reads the run.
class CollisionBoxes final : public eng::Node {
public:
    /// Whether new runs show the boxes (`runner --show-boxes`).
    static void setEnabled(bool on) { enabled_ = on; }
    static bool isEnabled() { return enabled_; }

    static CollisionBoxes* create(GameScene* run);
    bool init(GameScene* run);
    void draw(eng::Renderer& renderer, const eng::AffineTransform& transform, uint8_t opacity) override;

private:
    inline static bool enabled_ = false;
    GameScene* run_ = nullptr;  // not retained: the run is this node's parent
};
