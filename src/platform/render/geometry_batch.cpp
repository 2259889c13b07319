/*
 * Collects textured triangles and submits them in few SDL calls, one per open batch. AddQuad and
 * AddStrip ask BatchFor for a batch of their texture and append vertices, indices and the piece's
 * bounds to it. Flush draws the batches from oldest to newest and empties them. A piece may join
 * an older batch only if it overlaps nothing in the newer ones, which keeps the visible stacking
 * order. Queued textures must stay alive until Flush.
 */
#include "platform/render/geometry_batch.h"

#include <algorithm>

namespace Platform {
namespace {

// Pieces that merely touch along an edge do not overlap.
bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Reads the first point unconditionally, so count must be at least 1.
SDL_FRect BoundsOf(const SDL_FPoint* points, std::size_t count) {
    float left = points[0].x;
    float right = points[0].x;
    float top = points[0].y;
    float bottom = points[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    return SDL_FRect{left, top, right - left, bottom - top};
}

}  // namespace

GeometryBatch::Batch& GeometryBatch::BatchFor(SDL_Renderer* renderer, SDL_Texture* texture,
                                              const SDL_FRect& bounds) {
    // From the newest batch back: the piece may pass every batch it does not overlap.
    for (std::size_t i = _open; i-- > 0;) {
        Batch& batch = _batches[i];
        // Overlap within the matching batch does not matter, because its triangles are drawn in
        // the order they were added.
        if (batch.texture == texture) {
            return batch;
        }
        const bool overlaps = std::any_of(batch.pieces.begin(), batch.pieces.end(),
                                          [&bounds](const SDL_FRect& piece) { return Overlap(piece, bounds); });
        if (overlaps) {
            // Joining anything older would draw the new piece beneath the one it overlaps, so a
            // new batch is opened.
            break;
        }
    }
    if (_open == MAX_OPEN_BATCHES) {
        // Drawing everything queued so far keeps the order and frees all slots.
        Flush(renderer);
    }
    // Emptied batches beyond _open are reused, so a new one is added only when none is left.
    if (_open == _batches.size()) {
        _batches.emplace_back();
    }
    Batch& opened = _batches[_open++];
    opened.texture = texture;
    return opened;
}

void GeometryBatch::AddQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FPoint (&corners)[4],
                            const SDL_FPoint (&uvs)[4], SDL_Color color) {
    const SDL_FRect bounds = BoundsOf(corners, 4);
    Batch& batch = BatchFor(renderer, texture, bounds);
    batch.pieces.push_back(bounds);
    // Read only after BatchFor, which may flush and empty the batches. Indices count from the
    // start of the batch's own vertices.
    const int base = static_cast<int>(batch.vertices.size());
    for (int i = 0; i < 4; ++i) {
        batch.vertices.push_back(SDL_Vertex{corners[i], color, uvs[i]});
    }
    batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void GeometryBatch::AddStrip(SDL_Renderer* renderer, SDL_Texture* texture,
                             const std::vector<SDL_FPoint>& pairs, SDL_FPoint uv, SDL_Color color) {
    // Two pairs are the least that enclose a segment.
    if (pairs.size() < 4) {
        return;
    }
    const SDL_FRect bounds = BoundsOf(pairs.data(), pairs.size());
    Batch& batch = BatchFor(renderer, texture, bounds);
    batch.pieces.push_back(bounds);
    const int base = static_cast<int>(batch.vertices.size());
    for (const SDL_FPoint& point : pairs) {
        batch.vertices.push_back(SDL_Vertex{point, color, uv});
    }
    // Neighbouring segments share a pair: six points make three pairs and two segments, with
    // indices 0 1 2, 1 3 2 and then 2 3 4, 3 5 4.
    for (int segment = 0; segment + 1 < static_cast<int>(pairs.size() / 2); ++segment) {
        const int a = base + segment * 2;
        batch.indices.insert(batch.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

bool GeometryBatch::Flush(SDL_Renderer* renderer) {
    bool drew = false;
    for (std::size_t i = 0; i < _open; ++i) {
        Batch& batch = _batches[i];
        if (!batch.indices.empty()) {
            SDL_RenderGeometry(renderer, batch.texture, batch.vertices.data(),
                               static_cast<int>(batch.vertices.size()), batch.indices.data(),
                               static_cast<int>(batch.indices.size()));
            ++_drawCalls;
            drew = true;
        }
        // Clearing leaves the batch itself in place for BatchFor to reuse.
        batch.vertices.clear();
        batch.indices.clear();
        batch.pieces.clear();
    }
    _open = 0;
    return drew;
}

}  // namespace Platform
