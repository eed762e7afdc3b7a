#pragma once
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace eng {

/// Turns a frame's triangles into as few draw calls as the picture allows. Triangles that no
/// pixel of the view can show are dropped: outside the view, fully transparent, or sampling an
/// image with no visible pixel. Triangles of a texture region without any see-through pixel,
/// drawn unfaded, become BlendMode::Opaque. A run of triangles joins the latest earlier batch of
/// the same texture and blend mode when nothing queued after that batch overlaps it, so the
/// picture is exactly the one the drawing order gives.
class BatchBuilder {
public:
    struct Batch {
        Texture2D* texture = nullptr;  // not retained: only lives until the next clear
        BlendMode blend = BlendMode::Alpha;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;  // bounds of the triangles, design units
    };

    /// Only triangles reaching into `view` (design units) are kept.
    void setView(const Rect& view) { view_ = view; }
    void add(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
             BlendMode blend);
    /// The batches in drawing order.
    const Batch* begin() const { return batches_.data(); }
    const Batch* end() const { return batches_.data() + used_; }
    size_t size() const { return used_; }
    bool empty() const { return used_ == 0; }
    /// Forgets every batch (their storage is kept for the next frame).
    void clear();

private:
    /// Kept triangles of one call that share a blend mode: kept_[first .. first + count).
    struct Run {
        BlendMode blend;
        size_t first, count;
        float minX, minY, maxX, maxY;
    };
    BlendMode blendOf(Texture2D* texture, const Vertex* vertices, const int* tri, BlendMode requested);
    void place(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, const Run& run);

    Rect view_{0, 0, 0, 0};
    std::vector<Batch> batches_;
    size_t used_ = 0;
    struct RegionQuery {
        Texture2D* texture = nullptr;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const RegionQuery&) const = default;
    };
    RegionQuery lastQuery_;
    bool lastOpaque_ = false;
    std::vector<int> kept_;   // offsets into the caller's index list of the triangles kept
    std::vector<int> remap_;  // caller's vertex index → index in the target batch, -1 when not copied yet
};

}  // namespace eng
