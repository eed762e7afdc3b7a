#pragma once
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture2D;

/// Fills `out` (bottom-left, bottom-right, top-left, top-right, as Renderer::drawQuad takes) with
/// the node-space rectangle `dest` mapped through `transform`, sampling the rectangle `source`
/// of `texture` (design units, origin top-left). `rotated`: the source is stored turned 90°
/// clockwise, so it spans source.height × source.width.
void buildTexturedQuad(Vertex out[4], const AffineTransform& transform, const Rect& dest, const Texture2D& texture,
                       const Rect& source, bool rotated, bool flipX, bool flipY, Color4B color);

}  // namespace eng
