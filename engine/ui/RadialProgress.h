#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace eng {

/// Shows a pie sector of a sprite's picture: from 12 o'clock clockwise through the percentage
/// of a full turn, cut along the picture's edges. Content size is the picture's size; anchor
/// (0.5, 0.5). Draws in the node's colour and opacity.
class RadialProgress final : public Node {
public:
    /// Takes the picture of `sprite` (texture and rectangle); nullptr without a textured sprite.
    static RadialProgress* create(Sprite* sprite);
    bool init(Sprite* sprite);

    /// 0..100, clamped.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;

private:
    /// Texture coordinates of a point of the picture (node space, y up).
    void textureCoords(const Vec2& p, float& u, float& v) const;

    RefPtr<Sprite> sprite_;  // the picture's source; not in the tree
    float percent_ = 0;
};

}  // namespace eng
