#include "platform/headless/HeadlessRenderer.h"

namespace eng {

void HeadlessRenderer::drawTriangles(Texture2D* texture, const Vertex*, int vertexCount, const int*, int indexCount,
                                     BlendMode blend) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (pending_ && (texture != texture_ || blend != blend_)) flush();
    pending_ = true;
    texture_ = texture;
    blend_ = blend;
}

void HeadlessRenderer::flush() {
    if (!pending_) return;
    ++drawCalls_;
    pending_ = false;
    texture_ = nullptr;
}

}  // namespace eng
