#pragma once
#include "engine/render/BatchBuilder.h"
#include "engine/render/Renderer.h"

namespace eng {

/// Renderer with no device: drawing is a no-op, but draw calls are counted as a real renderer
/// issues them (the BatchBuilder's batches of each flush) and triangles as they would reach it.
class HeadlessRenderer final : public Renderer {
public:
    /// Triangles outside `viewSize` (design units from the origin) are not drawn.
    explicit HeadlessRenderer(Size viewSize);
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend = BlendMode::Alpha) override;
    void flush() override;
    int getDrawCallCount() const override { return drawCalls_; }
    void resetDrawCallCount() override { drawCalls_ = 0; triangles_ = 0; }
    /// Triangles sent to the device since the count was last reset.
    long getTriangleCount() const { return triangles_; }

protected:
    void applyClip(const Rect* screenRect) override;

private:
    Size view_;
    BatchBuilder batches_;
    int drawCalls_ = 0;
    long triangles_ = 0;
};

}  // namespace eng
