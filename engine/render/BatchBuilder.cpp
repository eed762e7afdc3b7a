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

const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};  // bottom-left, bottom-right, top-left, top-right

/// a + t·(b − a), exact at t of 0 and 1 and wherever a equals b.
float lerp(float a, float b, float t) { return a == b ? a : a * (1 - t) + b * t; }

/// The point s of the way from corner 0 to 1 and t of the way from 0 to 2 of a quad (corners as
/// above), position and texture alike, taken along 0–1 and 2–3 first. So untouched sides stay
/// put, and what is equal along a side of the quad stays exactly equal along the same side of
/// the result: a screen-aligned quad stays screen-aligned, and its texture coordinates keep the
/// exact steps across it that the rasteriser needs to see it as a rectangle.
Vertex cornerAt(const Vertex* q, float s, float t) {
    Vertex out = q[0];
    out.x = lerp(lerp(q[0].x, q[1].x, s), lerp(q[2].x, q[3].x, s), t);
    out.y = lerp(lerp(q[0].y, q[1].y, s), lerp(q[2].y, q[3].y, s), t);
    out.u = lerp(lerp(q[0].u, q[1].u, s), lerp(q[2].u, q[3].u, s), t);
    out.v = lerp(lerp(q[0].v, q[1].v, s), lerp(q[2].v, q[3].v, s), t);
    return out;
}

/// Cuts a blended quad down to the part of its image region whose filtered pixels can show
/// anything: the visible texels plus the one around them that filtering blends in. Where
/// every sample is fully transparent, blending leaves the pixel as it was, so the picture stays.
/// False when nothing of the quad can show. Quads whose texture does not run along their sides,
/// or whose corners differ in colour, are left as they are; so are all with `cut` off, which
/// only drops the invisible ones.
bool trimToVisible(Texture2D* texture, const Vertex* q, bool cut, Vertex out[4]) {
    std::copy(q, q + 4, out);
    for (int i = 1; i < 4; ++i)
        if (!(q[i].color == q[0].color)) return true;
    const float duS = q[1].u - q[0].u, dvS = q[1].v - q[0].v, duT = q[2].u - q[0].u, dvT = q[2].v - q[0].v;
    const bool uAlongS = duT == 0 && dvS == 0 && duS != 0 && dvT != 0;
    const bool uAlongT = duS == 0 && dvT == 0 && duT != 0 && dvS != 0;
    if (!uAlongS && !uAlongT) return true;
    if (q[3].u != q[uAlongS ? 1 : 2].u || q[3].v != q[uAlongS ? 2 : 1].v) return true;
    const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    const float u0 = std::min(q[0].u, q[3].u), u1 = std::max(q[0].u, q[3].u);
    const float v0 = std::min(q[0].v, q[3].v), v1 = std::max(q[0].v, q[3].v);
    // The texels the filter reads, the ring around the region included.
    int x0 = int(std::floor(u0 * w + kTexelSlack)) - 1, x1 = int(std::ceil(u1 * w - kTexelSlack)) + 1;
    int y0 = int(std::floor(v0 * h + kTexelSlack)) - 1, y1 = int(std::ceil(v1 * h - kTexelSlack)) + 1;
    if (!texture->visibleBounds(x0, y0, x1, y1)) return false;
    const float keptU0 = std::max(u0, float(x0 - 1) / w), keptU1 = std::min(u1, float(x1 + 1) / w);
    const float keptV0 = std::max(v0, float(y0 - 1) / h), keptV1 = std::min(v1, float(y1 + 1) / h);
    if (!cut || (keptU0 <= u0 && keptU1 >= u1 && keptV0 <= v0 && keptV1 >= v1)) return true;
    if (!(keptU0 < keptU1) || !(keptV0 < keptV1)) return false;
    // Where the kept texture range lies along each side, 0..1.
    const float uFrom = q[0].u, uSpan = uAlongS ? duS : duT, vFrom = q[0].v, vSpan = uAlongS ? dvT : dvS;
    auto along = [](float value, float edge, float from, float span) {
        return value == edge ? (edge == from ? 0.0f : 1.0f) : std::clamp((value - from) / span, 0.0f, 1.0f);
    };
    float uA = along(keptU0, u0, uFrom, uSpan), uB = along(keptU1, u1, uFrom, uSpan);
    float vA = along(keptV0, v0, vFrom, vSpan), vB = along(keptV1, v1, vFrom, vSpan);
    if (uA > uB) std::swap(uA, uB);
    if (vA > vB) std::swap(vA, vB);
    const float s0 = uAlongS ? uA : vA, s1 = uAlongS ? uB : vB, t0 = uAlongS ? vA : uA, t1 = uAlongS ? vB : uB;
    out[0] = cornerAt(q, s0, t0);
    out[1] = cornerAt(q, s1, t0);
    out[2] = cornerAt(q, s0, t1);
    out[3] = cornerAt(q, s1, t1);
    return true;
}

/// Cuts a screen-aligned quad (corners as above) to the view, so a large picture reaching far
/// past the screen's edges (a segment's ground) reaches the rasteriser as the rectangle that
/// shows: llvmpipe sends rectangles reaching far outside its viewport the general way.
void clipToView(const Vertex* q, float minX, float minY, float maxX, float maxY, Vertex out[4]) {
    std::copy(q, q + 4, out);
    if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[2].x || q[1].x != q[3].x) return;
    if (q[0].x == q[1].x || q[0].y == q[2].y) return;
    auto span = [](float from, float to, float lo, float hi, float& a, float& b) {
        const float p = (lo - from) / (to - from), r = (hi - from) / (to - from);
        a = std::clamp(std::min(p, r), 0.0f, 1.0f);
        b = std::clamp(std::max(p, r), 0.0f, 1.0f);
    };
    float s0, s1, t0, t1;
    span(q[0].x, q[1].x, minX, maxX, s0, s1);
    span(q[0].y, q[2].y, minY, maxY, t0, t1);
    if (s0 == 0 && s1 == 1 && t0 == 0 && t1 == 1) return;
    if (!(s0 < s1) || !(t0 < t1)) return;  // outside: dropped by the view test later
    out[0] = cornerAt(q, s0, t0);
    out[1] = cornerAt(q, s1, t0);
    out[2] = cornerAt(q, s0, t1);
    out[3] = cornerAt(q, s1, t1);
}

/// True when two triangles together fill a screen-aligned rectangle: their corners are the
/// rectangle's four, and the corner each one lacks is opposite the other's.
bool fillRectangle(const Vertex* v, const int* p, const int* q, Box& rect) {
    const Vertex* points[6] = {&v[p[0]], &v[p[1]], &v[p[2]], &v[q[0]], &v[q[1]], &v[q[2]]};
    rect = {points[0]->x, points[0]->y, points[0]->x, points[0]->y};
    for (const Vertex* a : points) {
        rect.minX = std::min(rect.minX, a->x), rect.maxX = std::max(rect.maxX, a->x);
        rect.minY = std::min(rect.minY, a->y), rect.maxY = std::max(rect.maxY, a->y);
    }
    if (!(rect.minX < rect.maxX) || !(rect.minY < rect.maxY)) return false;
    int masks[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        const Vertex& a = *points[i];
        if ((a.x != rect.minX && a.x != rect.maxX) || (a.y != rect.minY && a.y != rect.maxY)) return false;
        masks[i / 3] |= 1 << (int(a.x == rect.maxX) | int(a.y == rect.maxY) << 1);
    }
    auto lacking = [](int mask) {
        for (int corner = 0; corner < 4; ++corner)
            if (mask == (15 & ~(1 << corner))) return corner;
        return -1;  // not three distinct corners
    };
    const int a = lacking(masks[0]), b = lacking(masks[1]);
    return a >= 0 && b >= 0 && (a ^ b) == 3;
}

/// Touching edges share no pixel, so only a real overlap orders two pieces.
bool overlaps(float aMinX, float aMinY, float aMaxX, float aMaxY, const BatchBuilder::Batch& b) {
    return aMinX < b.maxX && b.minX < aMaxX && aMinY < b.maxY && b.minY < aMaxY;
}

/// True when the call is a list of whole quads, the n-th made of vertices 4n to 4n + 3 in the
/// order above (a tile layer's, a particle system's).
bool isQuadList(int vertexCount, const int* indices, int indexCount) {
    if (indexCount < 12 || indexCount % 6 != 0 || vertexCount < indexCount / 6 * 4) return false;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] != i / 6 * 4 + kQuadIndices[i % 6]) return false;
    return true;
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
    if (isQuadList(vertexCount, indices, indexCount)) {
        // Each quad is cut on its own, as one drawn alone is; consecutive ones still join one batch.
        for (int first = 0; first < indexCount / 6 * 4; first += 4)
            add(texture, vertices + first, 4, kQuadIndices, 6, blend);
        return;
    }
    const float viewMinX = view_.getMinX(), viewMinY = view_.getMinY();
    const float viewMaxX = view_.getMaxX(), viewMaxY = view_.getMaxY();
    Vertex trimmed[4], clipped[4];
    const bool quad = vertexCount == 4 && indexCount == 6 && std::equal(indices, indices + 6, kQuadIndices);
    if (texture && blend != BlendMode::Opaque && quad) {
        if (!trimToVisible(texture, vertices, trimQuads_, trimmed)) return;
        vertices = trimmed;
    }
    if (trimQuads_ && quad) {
        clipToView(vertices, viewMinX, viewMinY, viewMaxX, viewMaxY, clipped);
        vertices = clipped;
    }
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
    const size_t end = run.first + run.count;
    for (size_t k = run.first; k < end; ++k) {
        const int* tri = indices + kept_[k];
        Box rect;
        if (run.blend == BlendMode::Opaque && k + 1 < end && fillRectangle(vertices, tri, indices + kept_[k + 1], rect))
            covers_.push_back({target, batch.indices.size(), rect.minX, rect.minY, rect.maxX, rect.maxY});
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

bool BatchBuilder::covered(float minX, float minY, float maxX, float maxY, const std::vector<const Cover*>& rects) {
    touching_.clear();
    for (const Cover* c : rects) {
        if (c->minX <= minX && c->minY <= minY && c->maxX >= maxX && c->maxY >= maxY) return true;
        if (c->minX < maxX && minX < c->maxX && c->minY < maxY && minY < c->maxY) touching_.push_back(c);
    }
    if (touching_.size() < 2) return false;
    // Cut the box into columns at every rectangle side inside it; each column must be filled
    // from bottom to top by the rectangles spanning it.
    edges_.assign({minX, maxX});
    for (const Cover* c : touching_) {
        if (c->minX > minX && c->minX < maxX) edges_.push_back(c->minX);
        if (c->maxX > minX && c->maxX < maxX) edges_.push_back(c->maxX);
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    for (size_t i = 0; i + 1 < edges_.size(); ++i) {
        spans_.clear();
        for (const Cover* c : touching_)
            if (c->minX <= edges_[i] && c->maxX >= edges_[i + 1]) spans_.emplace_back(c->minY, c->maxY);
        std::sort(spans_.begin(), spans_.end());
        float reached = minY;
        for (const auto& [from, to] : spans_) {
            if (from > reached) return false;
            reached = std::max(reached, to);
        }
        if (reached < maxY) return false;
    }
    return true;
}

BatchBuilder::Uncovered BatchBuilder::findUncovered(const Cover& rect, const std::vector<const Cover*>& later) {
    touching_.clear();
    for (const Cover* c : later)
        if (c->minX < rect.maxX && rect.minX < c->maxX && c->minY < rect.maxY && rect.minY < c->maxY)
            touching_.push_back(c);
    if (touching_.empty()) return Uncovered::Whole;
    // Columns between the rectangles' sides; in each, the gaps between the rectangles spanning
    // it. A column with the same gaps as the one before widens its pieces.
    edges_.assign({rect.minX, rect.maxX});
    for (const Cover* c : touching_) {
        if (c->minX > rect.minX && c->minX < rect.maxX) edges_.push_back(c->minX);
        if (c->maxX > rect.minX && c->maxX < rect.maxX) edges_.push_back(c->maxX);
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    constexpr size_t kMostPieces = 8;  // past this the triangles cost more than the pixels saved
    pieces_.clear();
    lastGaps_.clear();
    size_t lastFirst = 0;
    for (size_t i = 0; i + 1 < edges_.size(); ++i) {
        spans_.clear();
        for (const Cover* c : touching_)
            if (c->minX <= edges_[i] && c->maxX >= edges_[i + 1]) spans_.emplace_back(c->minY, c->maxY);
        std::sort(spans_.begin(), spans_.end());
        gaps_.clear();
        float reached = rect.minY;
        for (const auto& [from, to] : spans_) {
            if (from > reached) gaps_.emplace_back(reached, std::min(from, rect.maxY));
            reached = std::max(reached, to);
            if (reached >= rect.maxY) break;
        }
        if (reached < rect.maxY) gaps_.emplace_back(reached, rect.maxY);
        if (i > 0 && gaps_ == lastGaps_) {
            for (size_t k = lastFirst; k < pieces_.size(); ++k) pieces_[k].maxX = edges_[i + 1];
            continue;
        }
        lastFirst = pieces_.size();
        for (const auto& [from, to] : gaps_) pieces_.push_back({edges_[i], from, edges_[i + 1], to});
        if (pieces_.size() > kMostPieces) return Uncovered::ManyPieces;
        std::swap(gaps_, lastGaps_);
    }
    return pieces_.empty() ? Uncovered::Nothing : Uncovered::Pieces;
}

bool BatchBuilder::appendPieces(Batch& batch, const Cover& rect) {
    // The corners by where they sit: bit 0 right, bit 1 top. The pieces' texture coordinates
    // come from them, which is exact where the texture runs along the sides, turned or not.
    // Copies: the pieces' corners are added to the same vertex list.
    Vertex corner[4];
    bool found[4] = {};
    for (size_t i = 0; i < 6; ++i) {
        const Vertex& v = batch.vertices[size_t(batch.indices[rect.firstIndex + i])];
        const int slot = int(v.x == rect.maxX) | int(v.y == rect.maxY) << 1;
        if (found[slot] && (corner[slot].u != v.u || corner[slot].v != v.v)) return false;
        corner[slot] = v;
        found[slot] = true;
    }
    for (const Vertex& v : corner)
        if (!(v.color == corner[0].color)) return false;
    if (corner[0].u + corner[3].u != corner[1].u + corner[2].u || corner[0].v + corner[3].v != corner[1].v + corner[2].v)
        return false;  // not a parallelogram in the texture, so the two triangles map it apart
    const float width = rect.maxX - rect.minX, height = rect.maxY - rect.minY;
    auto at = [&](float x, float y) {
        const float s = x == rect.maxX ? 1.0f : (x - rect.minX) / width;
        const float t = y == rect.maxY ? 1.0f : (y - rect.minY) / height;
        Vertex out = cornerAt(corner, s, t);
        out.x = x, out.y = y;  // the pieces' own sides, so each meets what it met before exactly
        return out;
    };
    for (const Piece& p : pieces_) {
        const int first = int(batch.vertices.size());
        batch.vertices.push_back(at(p.minX, p.minY));
        batch.vertices.push_back(at(p.maxX, p.minY));
        batch.vertices.push_back(at(p.minX, p.maxY));
        batch.vertices.push_back(at(p.maxX, p.maxY));
        for (const int corner : kQuadIndices) kept_.push_back(first + corner);
    }
    return true;
}

void BatchBuilder::finish() {
    order_.clear();
    for (const Cover& c : covers_) order_.push_back(&c);
    coversView_ = covered(view_.getMinX(), view_.getMinY(), view_.getMaxX(), view_.getMaxY(), order_);
    // From the last triangle drawn back to the first, with the rectangles drawn after each.
    std::sort(order_.begin(), order_.end(), [](const Cover* a, const Cover* b) {
        return a->batch != b->batch ? a->batch > b->batch : a->firstIndex > b->firstIndex;
    });
    active_.clear();
    size_t next = 0;
    for (size_t j = used_; j-- > 0 && !order_.empty();) {
        Batch& batch = batches_[j];
        kept_.clear();
        auto keep = [&](size_t at) { kept_.insert(kept_.end(), &batch.indices[at], &batch.indices[at] + 3); };
        for (size_t at = batch.indices.size(); at >= 3;) {
            at -= 3;
            while (next < order_.size() &&
                   (order_[next]->batch > j || (order_[next]->batch == j && order_[next]->firstIndex > at)))
                active_.push_back(order_[next++]);
            if (next < order_.size() && order_[next]->batch == j && order_[next]->firstIndex + 3 == at) {
                // The second triangle of an opaque rectangle: both go, are cut or stay together.
                const Cover& rect = *order_[next];
                at = rect.firstIndex;
                const Uncovered left = findUncovered(rect, active_);
                if (left == Uncovered::Nothing) continue;
                if (left == Uncovered::Pieces && trimQuads_ && appendPieces(batch, rect)) continue;
                keep(at + 3);
                keep(at);
                continue;
            }
            const int* tri = &batch.indices[at];
            const Box box = boxOf(batch.vertices[size_t(tri[0])], batch.vertices[size_t(tri[1])],
                                  batch.vertices[size_t(tri[2])]);
            if (!active_.empty() && covered(box.minX, box.minY, box.maxX, box.maxY, active_)) continue;
            keep(at);
        }
        // Back in drawing order.
        batch.indices.clear();
        for (size_t at = kept_.size(); at >= 3;) {
            at -= 3;
            batch.indices.insert(batch.indices.end(), &kept_[at], &kept_[at] + 3);
        }
    }
    covers_.clear();  // they name batches by position, which the next lines change
    size_t kept = 0;
    for (size_t j = 0; j < used_; ++j) {
        if (batches_[j].indices.empty()) continue;
        if (kept != j) std::swap(batches_[kept], batches_[j]);
        ++kept;
    }
    used_ = kept;
}

void BatchBuilder::clear() {
    used_ = 0;
    covers_.clear();
    coversView_ = false;
    lastQuery_ = {};  // a texture may be freed and another made at its address before the next frame
}

}  // namespace eng
