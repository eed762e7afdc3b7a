/*
 * Turns a source rectangle of a texture and a destination rectangle into four vertices. Texture
 * coordinates are worked out first, as fractions of the texture's size; then the corners go
 * through the transform and are paired with them by index.
 */
#include "engine/render/TexturedQuad.h"

#include <utility>

#include "engine/render/Texture2D.h"

namespace eng {

void buildTexturedQuad(Vertex out[4], const AffineTransform& transform, const Rect& dest, const Texture2D& texture,
                       const Rect& source, bool rotated, bool flipX, bool flipY, Color4B color) {
    const Size size = texture.getContentSize();  // `source` is in design units
    const float w = size.width, h = size.height;
    // A rotated source of 30 × 50 covers 50 across and 30 down in the texture, so the two spans
    // trade places.
    const float spanX = rotated ? source.size.height : source.size.width;
    const float spanY = rotated ? source.size.width : source.size.height;
    float left = source.origin.x / w, right = (source.origin.x + spanX) / w;
    float top = source.origin.y / h, bottom = (source.origin.y + spanY) / h;

    // Corner order: bottom-left, bottom-right, top-left, top-right.
    float u[4], v[4];
    if (!rotated) {
        if (flipX) std::swap(left, right);
        if (flipY) std::swap(top, bottom);
        u[0] = left;  v[0] = bottom;
        u[1] = right; v[1] = bottom;
        u[2] = left;  v[2] = top;
        u[3] = right; v[3] = top;
    } else {
        // Turned clockwise in the atlas: the picture's left edge runs along the region's top row.
        if (flipX) std::swap(top, bottom);
        // Flips are meant as seen in the upright picture, whose height runs along the texture's u
        // axis here, so flipY swaps u and flipX swaps v.
        if (flipY) std::swap(left, right);
        u[0] = left;  v[0] = top;
        u[1] = left;  v[1] = bottom;
        u[2] = right; v[2] = top;
        u[3] = right; v[3] = bottom;
    }
    const Vec2 corners[4] = {{dest.getMinX(), dest.getMinY()}, {dest.getMaxX(), dest.getMinY()},
                             {dest.getMinX(), dest.getMaxY()}, {dest.getMaxX(), dest.getMaxY()}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(corners[i]);
        out[i] = Vertex{p.x, p.y, color, u[i], v[i]};
    }
}

}  // namespace eng
