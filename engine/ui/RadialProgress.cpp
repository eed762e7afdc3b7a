/*
 * Draws a pie sector as a fan of triangles around the picture's centre. The sprite kept by `init`
 * supplies texture, rectangle, rotation and blend mode, while `setPercentage` only stores the
 * clamped value. Each `draw` builds the outline anew, and `textureCoords` maps every outline point
 * into the atlas, so a new percentage shows at the next draw.
 */
#include "engine/ui/RadialProgress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace eng {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}

RadialProgress* RadialProgress::create(Sprite* sprite) { return createAutoreleased<RadialProgress>(sprite); }

bool RadialProgress::init(Sprite* sprite) {
    // `draw` and `textureCoords` use the sprite and its texture without checking, so both must
    // exist from here on.
    if (!sprite || !sprite->getTexture() || !Node::init()) return false;
    sprite_ = sprite;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(sprite->getTextureRect().size);
    return true;
}

void RadialProgress::setPercentage(float percent) { percent_ = std::clamp(percent, 0.0f, 100.0f); }

// Example with the rectangle at (10, 20), size 40x30, and the picture's top-left point (0, 30):
// upright it maps to (10, 20); stored turned it maps to (40, 20), the top right of a region 30
// wide and 40 high.
void RadialProgress::textureCoords(const Vec2& p, float& u, float& v) const {
    const Rect& r = sprite_->getTextureRect();
    const Texture2D& tex = *sprite_->getTexture();
    // the atlas in design units, origin top-left; a picture stored turned clockwise has its x running down
    const float ax = sprite_->isTextureRectRotated() ? r.getMinX() + p.y : r.getMinX() + p.x;
    const float ay = sprite_->isTextureRectRotated() ? r.getMinY() + p.x : r.getMinY() + (r.size.height - p.y);
    u = ax / tex.getContentSize().width;
    v = ay / tex.getContentSize().height;
}

void RadialProgress::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    if (percent_ <= 0) return;
    const Size size = getContentSize();
    const float hw = size.width / 2, hh = size.height / 2;
    if (hw <= 0 || hh <= 0) return;
    const float sweep = kTwoPi * percent_ / 100.0f;

    // the outline walks clockwise from 12 o'clock: top centre, the corners passed, the sweep's end
    std::vector<Vec2> outline{{hw, size.height}};
    // The arguments are x before y because the angle is measured from straight up, not from the x
    // axis. A square gives 45 degrees, a picture twice as wide as high about 63.
    const float cornerAngle = std::atan2(hw, hh);  // from straight up to the top-right corner
    const Vec2 corners[4] = {{size.width, size.height}, {size.width, 0}, {0, 0}, {0, size.height}};
    const float cornerAngles[4] = {cornerAngle, std::numbers::pi_v<float> - cornerAngle,
                                   std::numbers::pi_v<float> + cornerAngle, kTwoPi - cornerAngle};
    for (int i = 0; i < 4; ++i) {
        // Strictly less: a corner exactly at the sweep's end is added below as the end point. At
        // 25% of a square the sweep is 90 degrees, so only the top-right corner is passed.
        if (cornerAngles[i] < sweep) outline.push_back(corners[i]);
    }
    const float dx = std::sin(sweep), dy = std::cos(sweep);
    // Distance from the centre to the nearest edge line along the sweep's direction. For 100x100
    // at 25% the direction is (1, 0), t is 50 and the end point (100, 50). Sine and cosine are
    // never both near zero, so at least one branch sets t.
    float t = std::numeric_limits<float>::max();
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    outline.push_back(Vec2(hw + dx * t, hh + dy * t));

    const Color3B& c = getColor();
    const Color4B colour{c.r, c.g, c.b, opacity};
    std::vector<Vertex> vertices;
    vertices.reserve(outline.size() + 1);
    auto vertexAt = [&](const Vec2& p) {
        Vertex vx;
        // The position goes to the screen here, but the texture coordinates need the untransformed
        // point.
        const Vec2 s = transform.apply(p);
        vx.x = s.x;
        vx.y = s.y;
        vx.color = colour;
        textureCoords(p, vx.u, vx.v);
        vertices.push_back(vx);
    };
    vertexAt(Vec2(hw, hh));
    for (const Vec2& p : outline) vertexAt(p);
    std::vector<int> indices;
    // Vertex 0 is the centre and belongs to every triangle. The 25% square has four vertices and
    // gives (0, 1, 2) and (0, 2, 3).
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    renderer.drawTriangles(sprite_->getTexture(), vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()), sprite_->getBlendMode());
}

}  // namespace eng
