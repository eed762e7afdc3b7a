#include "engine/render/BatchBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"

namespace eng {
namespace {

constexpr float kTexelSlack = 0.01f;  // texture coordinates this close to a texel edge count as on it

struct Box {
    float minX, minY, maxX, maxY;
};

Box boxOf(const Vertex& a, const Vertex& b, const Vertex& c) {
    return {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
            std::max({a.y, b.y, c.y})};
}

/// Touching edges share no pixel, so only a real overlap orders two pieces.
bool overlaps(float aMinX, float aMinY, float aMaxX, float aMaxY, const BatchBuilder::Batch& b) {
    return aMinX < b.maxX && b.minX < aMaxX && aMinY < b.maxY && b.minY < aMaxY;
}

}  // namespace

BlendMode BatchBuilder::blendOf(Texture2D* texture, const Vertex* v, const int* tri, BlendMode requested) {
    if (requested != BlendMode::Alpha) return requested;
    const Vertex &a = v[tri[0]], &b = v[tri[1]], &c = v[tri[2]];
    if (a.color.a != 255 || b.color.a != 255 || c.color.a != 255) return requested;
    if (!texture) return BlendMode::Opaque;
    const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    // Filtering blends in the texels just outside the region too, so they must be opaque as well.
    const int x0 = int(std::floor(std::min({a.u, b.u, c.u}) * w + kTexelSlack)) - 1;
    const int x1 = int(std::ceil(std::max({a.u, b.u, c.u}) * w - kTexelSlack)) + 1;
    const int y0 = int(std::floor(std::min({a.v, b.v, c.v}) * h + kTexelSlack)) - 1;
    const int y1 = int(std::ceil(std::max({a.v, b.v, c.v}) * h - kTexelSlack)) + 1;
    // The two triangles of a quad cover the same texels: ask the texture once for both.
    const RegionQuery query{texture, x0, y0, x1, y1};
    if (!(query == lastQuery_)) {
        lastQuery_ = query;
        lastOpaque_ = texture->isRegionOpaque(x0, y0, x1, y1);
    }
    return lastOpaque_ ? BlendMode::Opaque : requested;
}

void BatchBuilder::add(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend) {
    if (vertexCount <= 0 || indexCount < 3 || (texture && texture->isFullyTransparent())) return;
    const float viewMinX = view_.getMinX(), viewMinY = view_.getMinY();
    const float viewMaxX = view_.getMaxX(), viewMaxY = view_.getMaxY();
    // Consecutive kept triangles of one blend mode go out together; a dropped one does not split them.
    kept_.clear();
    Run run{};
    bool open = false;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const int* tri = indices + t;
        if (tri[0] < 0 || tri[0] >= vertexCount || tri[1] < 0 || tri[1] >= vertexCount || tri[2] < 0 ||
            tri[2] >= vertexCount)
            continue;  // a bad index would read another quad's vertices
        const Vertex &a = vertices[tri[0]], &b = vertices[tri[1]], &c = vertices[tri[2]];
        if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) continue;
        const Box box = boxOf(a, b, c);
        if (!(box.minX < viewMaxX && viewMinX < box.maxX && box.minY < viewMaxY && viewMinY < box.maxY)) continue;
        const BlendMode mode = blendOf(texture, vertices, tri, blend);
        if (open && mode != run.blend) {
            place(texture, vertices, vertexCount, indices, run);
            open = false;
        }
        if (!open) {
            run = {mode, kept_.size(), 0, box.minX, box.minY, box.maxX, box.maxY};
            open = true;
        }
        kept_.push_back(t);
        ++run.count;
        run.minX = std::min(run.minX, box.minX);
        run.minY = std::min(run.minY, box.minY);
        run.maxX = std::max(run.maxX, box.maxX);
        run.maxY = std::max(run.maxY, box.maxY);
    }
    if (open) place(texture, vertices, vertexCount, indices, run);
}

void BatchBuilder::place(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                         const Run& run) {
    // The latest batch this run may join: same texture and mode, nothing after it in the way.
    size_t target = used_;
    for (size_t j = used_; j-- > 0;) {
        const Batch& b = batches_[j];
        if (b.texture == texture && b.blend == run.blend) {
            target = j;
            break;
        }
        if (overlaps(run.minX, run.minY, run.maxX, run.maxY, b)) break;
    }
    if (target == used_) {
        if (batches_.size() == used_) batches_.emplace_back();
        Batch& fresh = batches_[used_++];
        fresh.texture = texture;
        fresh.blend = run.blend;
        fresh.vertices.clear();
        fresh.indices.clear();
        fresh.minX = run.minX;
        fresh.minY = run.minY;
        fresh.maxX = run.maxX;
        fresh.maxY = run.maxY;
    }
    Batch& batch = batches_[target];
    batch.minX = std::min(batch.minX, run.minX);
    batch.minY = std::min(batch.minY, run.minY);
    batch.maxX = std::max(batch.maxX, run.maxX);
    batch.maxY = std::max(batch.maxY, run.maxY);
    remap_.assign(size_t(vertexCount), -1);
    for (size_t k = run.first; k < run.first + run.count; ++k) {
        const int* tri = indices + kept_[k];
        for (int corner = 0; corner < 3; ++corner) {
            int& slot = remap_[size_t(tri[corner])];
            if (slot < 0) {
                slot = int(batch.vertices.size());
                batch.vertices.push_back(vertices[tri[corner]]);
            }
            batch.indices.push_back(slot);
        }
    }
}

void BatchBuilder::clear() {
    used_ = 0;
    lastQuery_ = {};  // a texture may be freed and another made at its address before the next frame
}

}  // namespace eng
