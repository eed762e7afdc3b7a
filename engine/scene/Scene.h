#pragma once
#include "engine/scene/Node.h"

namespace eng {

/// Root of a screen. Covers the window from its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    bool isScene() const override { return true; }
};

/// A full-window node that screens derive from. Covers the window from its bottom-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

/// A layer filled with one colour (overlays dim the run with it).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;
};

}  // namespace eng
