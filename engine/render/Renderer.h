#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Texture2D;

/// One vertex in screen design units (origin bottom-left), with colour and texture coordinates.
/// u and v run 0..1 across the texture; v = 0 is the image's top row. The colour multiplies
/// the texture (straight alpha).
struct Vertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

/// Callers ask for Alpha or Additive; renderers draw Alpha triangles that cover only fully
/// opaque texels, unfaded, as Opaque (no blending: the same picture for less work).
enum class BlendMode { Alpha, Additive, Opaque };

/// Where nodes send what they draw. Implementations batch consecutive triangles that share a
/// texture and blend mode into one draw call. Drawing never changes game state.
class Renderer {
public:
    virtual ~Renderer() = default;
    /// Queues triangles; `texture` nullptr draws plain colour.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend = BlendMode::Alpha) = 0;
    /// Queues a quad given as bottom-left, bottom-right, top-left, top-right.
    void drawQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend = BlendMode::Alpha) {
        static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
        drawTriangles(texture, quad, 4, kIndices, 6, blend);
    }
    /// Queues a filled rectangle given in node space.
    void drawSolidRect(const AffineTransform& transform, const Rect& rect, Color4B color) {
        const Vec2 p[4] = {transform.apply(Vec2(rect.getMinX(), rect.getMinY())),
                           transform.apply(Vec2(rect.getMaxX(), rect.getMinY())),
                           transform.apply(Vec2(rect.getMinX(), rect.getMaxY())),
                           transform.apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
        Vertex q[4];
        for (int i = 0; i < 4; ++i) { q[i].x = p[i].x; q[i].y = p[i].y; q[i].color = color; }
        drawQuad(nullptr, q);
    }
    /// Sends everything queued so far to the device.
    virtual void flush() = 0;
    /// Draw calls issued since the counter was last reset (benchmarks report it).
    virtual int getDrawCallCount() const = 0;
    virtual void resetDrawCallCount() = 0;

    /// Restricts drawing to `screenRect` (design units) intersected with the clip already in
    /// force, until the matching popClip. What was queued before is flushed unclipped.
    void pushClip(const Rect& screenRect) {
        Rect r = screenRect;
        if (!clips_.empty()) {
            const Rect& o = clips_.back();
            const float x0 = std::max(r.getMinX(), o.getMinX()), y0 = std::max(r.getMinY(), o.getMinY());
            const float x1 = std::min(r.getMaxX(), o.getMaxX()), y1 = std::min(r.getMaxY(), o.getMaxY());
            r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
        flush();
        clips_.push_back(r);
        applyClip(&clips_.back());
    }
    /// Ends the innermost pushClip; what was queued inside it is flushed clipped.
    void popClip() {
        if (clips_.empty()) return;
        flush();
        clips_.pop_back();
        applyClip(clips_.empty() ? nullptr : &clips_.back());
    }
    /// The clip in force, or nullptr when drawing is unclipped.
    const Rect* getClip() const { return clips_.empty() ? nullptr : &clips_.back(); }

protected:
    /// Backend hook: from now on draw only inside `screenRect` (design units; nullptr: no clip).
    /// Called after a flush, so nothing queued is pending.
    virtual void applyClip(const Rect* screenRect) { (void)screenRect; }

private:
    std::vector<Rect> clips_;
};

}  // namespace eng
