/*
 * Does the angle, rectangle and affine arithmetic used for placing and drawing nodes. Transforms
 * compose from child to parent, so a.concat(b) maps a point through a first.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

CosSin cosSinOfDegrees(float degrees) {
    // fmod keeps the sign, so each quarter turn is tested in both forms: -450 leaves -90, which
    // gives {0, -1}.
    const float turn = std::fmod(degrees, 360.0f);
    if (turn == 0) return {1, 0};
    if (turn == 90 || turn == -270) return {0, 1};
    if (turn == 180 || turn == -180) return {-1, 0};
    if (turn == 270 || turn == -90) return {0, -1};
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(radians), std::sin(radians)};
}

Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& p) const {
    // Order matters: doubling and then moving by 10 takes x = 3 to 16, while the reverse order
    // gives 26.
    return {a * p.a + b * p.c,        a * p.b + b * p.d,        c * p.a + d * p.c,
            c * p.b + d * p.d,        tx * p.a + ty * p.c + p.tx, tx * p.b + ty * p.d + p.ty};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens an axis, such as one with zero scale, has no inverse; the caller
    // gets identity and no error.
    if (det == 0) return identity();
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are mapped because rotation can make any of them the extreme one.
    const Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
