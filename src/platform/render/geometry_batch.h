#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace Platform {

// Textured triangles collected for as few SDL_RenderGeometry calls as the picture allows: each texture's
// triangles go into one batch, drawn in the order the batches were opened. A quad or strip may join its
// texture's open batch although another texture's batch was opened after it, provided it overlaps
// nothing in those later batches: blending non-overlapping pieces in another order gives the same
// pixels. Otherwise it opens a new batch. Flush draws every batch. Buffers are kept between frames, so
// a steady frame does not allocate.
class GeometryBatch {
public:
    // Open batches at most; one more draws them all first.
    static constexpr std::size_t MAX_OPEN_BATCHES = 8;

    // A quad with its corners in output pixels (top-left origin): top-left, top-right, bottom-right,
    // bottom-left, and their texture coordinates in the same order.
    void AddQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FPoint (&corners)[4],
                 const SDL_FPoint (&uvs)[4], SDL_Color color);
    // A strip of quads between vertex pairs (a, b), (a', b'), ...: every vertex has the same texture
    // coordinate and colour.
    void AddStrip(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_FPoint>& pairs,
                  SDL_FPoint uv, SDL_Color color);
    // Draws what was collected, one draw call per open batch; returns whether there was anything.
    bool Flush(SDL_Renderer* renderer);

    // The texture of the batch opened last (nullptr when nothing is collected): drawing with it next
    // never needs another batch.
    const SDL_Texture* Texture() const { return _open > 0 ? _batches[_open - 1].texture : nullptr; }
    // Draw calls made since the counter was last reset (the backend resets it every frame).
    int DrawCalls() const { return _drawCalls; }
    void ResetDrawCalls() { _drawCalls = 0; }

private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        // The bounding box of each piece (quad or strip) in it, to tell what a later piece overlaps.
        std::vector<SDL_FRect> pieces;
    };

    // The batch a piece with `bounds` joins: its texture's open batch when nothing opened later
    // overlaps it, else a new one (drawing the open ones first when all are taken).
    Batch& BatchFor(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& bounds);

    // Batches in use are the first _open; the rest keep their buffers for later frames.
    std::vector<Batch> _batches;
    std::size_t _open = 0;
    int _drawCalls = 0;
};

}  // namespace Platform
