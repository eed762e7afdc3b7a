#pragma once
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace eng {

/// Turns a frame's triangles into as few draw calls as the picture allows. Triangles that no
/// pixel of the view can show are dropped: outside the view, fully transparent, or sampling an
/// image with no visible pixel; a blended quad is cut down to the part of its image region
/// that has visible pixels. Triangles of a texture region without any see-through pixel, drawn
/// unfaded, become BlendMode::Opaque. A run of triangles joins the latest earlier batch of the
/// same texture and blend mode when nothing queued after that batch overlaps it, so the picture
/// is exactly the one the drawing order gives. Once everything is added, finish() drops what
/// later opaque rectangles hide, and cuts an opaque rectangle they hide in part down to the
/// rest.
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
    /// Whether quads are cut: screen-aligned ones to the view, blended ones down to their visible
    /// texels, opaque ones to the part later opaque rectangles leave showing (on by default). Off where the device rounds a
    /// screen-aligned quad to whole pixels, which would land a cut one a pixel off.
    void setTrimQuads(bool on) { trimQuads_ = on; }
    void add(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
             BlendMode blend);
    /// Drops the triangles that opaque rectangles drawn after them cover, and the batches left
    /// empty; cuts an opaque rectangle they cover in part into the pieces still showing. Call
    /// once, when everything until the next clear is added; a batch's vertices may then include
    /// corners no index uses.
    void finish();
    /// After finish: true when opaque rectangles cover the whole view, so nothing drawn before
    /// these batches shows.
    bool coversView() const { return coversView_; }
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
    /// A screen-aligned rectangle drawn unblended: nothing drawn before it shows through.
    struct Cover {
        size_t batch, firstIndex;  // where its two triangles start, in drawing order
        float minX, minY, maxX, maxY;
    };
    BlendMode blendOf(Texture2D* texture, const Vertex* vertices, const int* tri, BlendMode requested);
    void place(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, const Run& run);
    /// True when [minX, maxX] × [minY, maxY] lies inside the union of `rects`.
    bool covered(float minX, float minY, float maxX, float maxY, const std::vector<const Cover*>& rects);
    /// What of an opaque rectangle the rectangles in `later` leave showing.
    enum class Uncovered { Whole, Pieces, ManyPieces, Nothing };
    /// Sorts that out; with Pieces, they are in pieces_.
    Uncovered findUncovered(const Cover& rect, const std::vector<const Cover*>& later);
    /// Appends to kept_ the triangles of pieces_ and their corners to the batch, textured as
    /// `rect` (its two triangles start at batch.indices[rect.firstIndex]) is. False, with
    /// nothing appended, when its texture or colour does not follow its sides.
    bool appendPieces(Batch& batch, const Cover& rect);

    Rect view_{0, 0, 0, 0};
    bool trimQuads_ = true;
    std::vector<Batch> batches_;
    size_t used_ = 0;
    struct RegionQuery {
        Texture2D* texture = nullptr;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const RegionQuery&) const = default;
    };
    RegionQuery lastQuery_;
    bool lastOpaque_ = false;
    std::vector<int> kept_;   // add(): offsets into the caller's index list of the triangles kept;
                              // finish(): a batch's kept triangles, last drawn first
    std::vector<int> remap_;  // caller's vertex index → index in the target batch, -1 when not copied yet
    std::vector<Cover> covers_;
    bool coversView_ = false;
    // Scratch space of finish() and covered(), kept between frames.
    std::vector<const Cover*> order_, active_, touching_;
    std::vector<float> edges_;
    std::vector<std::pair<float, float>> spans_, gaps_, lastGaps_;
    struct Piece {
        float minX, minY, maxX, maxY;
    };
    std::vector<Piece> pieces_;
};

}  // namespace eng
