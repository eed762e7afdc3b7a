/*
 * Sets up window-sized nodes and draws a layer of one colour. Scenes and layers take their size
 * and centred anchor in init; a colour layer runs the same setup, then replaces the size and
 * stores its colour and alpha as node state for draw to use.
 */
#include "engine/scene/Scene.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

// Scenes and layers cover the window: position is their bottom-left corner, while scaling and
// rotation turn about their centre.
void coverWindow(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint(Vec2(0.5f, 0.5f));
    node.setContentSize(Director::getInstance().getWinSize());
}

}  // namespace

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    coverWindow(*this);
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    coverWindow(*this);
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    // Not yet autoreleased at this point, so a failed layer is deleted directly.
    delete layer;
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Has to follow Layer::init, which sets the window size.
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    const Size size = getContentSize();
    const Color3B& c = getColor();
    // The opacity passed in by visit already includes the layer's own alpha, so it is used as it
    // is.
    renderer.drawSolidRect(transform, Rect(0, 0, size.width, size.height), Color4B{c.r, c.g, c.b, opacity});
}

}  // namespace eng
