#pragma once
#include "engine/render/Renderer.h"

namespace eng {

/// Renderer with no device: drawing is a no-op, but batches are counted as a real renderer
/// would issue them (one per run of the same texture and blend mode).
class HeadlessRenderer final : public Renderer {
public:
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend = BlendMode::Alpha) override;
    void flush() override;
    int getDrawCallCount() const override { return drawCalls_; }
    void resetDrawCallCount() override { drawCalls_ = 0; }

private:
    bool pending_ = false;
    Texture2D* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Alpha;
    int drawCalls_ = 0;
};

}  // namespace eng
