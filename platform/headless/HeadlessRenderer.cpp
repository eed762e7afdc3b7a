/*
 * Counts what batching produces: triangles gather in batches_ under the current clip, and flush()
 * turns them into totals and empties the builder.
 */
#include "platform/headless/HeadlessRenderer.h"

namespace eng {

HeadlessRenderer::HeadlessRenderer(Size viewSize) : view_(viewSize) { applyClip(nullptr); }

void HeadlessRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                     int indexCount, BlendMode blend) {
    batches_.add(texture, vertices, vertexCount, indices, indexCount, blend);
}

void HeadlessRenderer::flush() {
    batches_.finish();
    // Three indices make one triangle, so a batch of 12 indices adds 4.
    for (const BatchBuilder::Batch& batch : batches_) triangles_ += long(batch.indices.size() / 3);
    drawCalls_ += int(batches_.size());
    batches_.clear();
}

void HeadlessRenderer::applyClip(const Rect* screenRect) {
    // A null clip restores the whole view.
    batches_.setView(screenRect ? *screenRect : Rect(0, 0, view_.width, view_.height));
}

}  // namespace eng
