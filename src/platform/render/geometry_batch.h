#pragma once

#include <SDL.h>

#include <vector>

namespace Platform {

// Textured triangles collected for one SDL_RenderGeometry call: quads and strips that sample the same
// texture are drawn together, in the order they were added. Adding with another texture, or Flush,
// draws what was collected first. Buffers are kept between frames, so a steady frame does not allocate.
class GeometryBatch {
public:
    // A quad with its corners in output pixels (top-left origin): top-left, top-right, bottom-right,
    // bottom-left, and their texture coordinates in the same order.
    void AddQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FPoint (&corners)[4],
                 const SDL_FPoint (&uvs)[4], SDL_Color color);
    // A strip of quads between vertex pairs (a, b), (a', b'), ...: every vertex has the same texture
    // coordinate and colour.
    void AddStrip(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_FPoint>& pairs,
                  SDL_FPoint uv, SDL_Color color);
    // Draws what was collected; returns whether there was anything (one draw call).
    bool Flush(SDL_Renderer* renderer);

    // The texture of what is collected now (nullptr when nothing or untextured triangles are).
    const SDL_Texture* Texture() const { return _hasTexture ? _texture : nullptr; }
    // Draw calls made since the counter was last reset (the backend resets it every frame).
    int DrawCalls() const { return _drawCalls; }
    void ResetDrawCalls() { _drawCalls = 0; }

private:
    void Switch(SDL_Renderer* renderer, SDL_Texture* texture);

    SDL_Texture* _texture = nullptr;
    bool _hasTexture = false;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    int _drawCalls = 0;
};

}  // namespace Platform
