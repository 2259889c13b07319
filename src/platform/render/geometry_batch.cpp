#include "platform/render/geometry_batch.h"

namespace Platform {

void GeometryBatch::Switch(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (_hasTexture && _texture != texture) {
        Flush(renderer);
    }
    _texture = texture;
    _hasTexture = true;
}

void GeometryBatch::AddQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FPoint (&corners)[4],
                            const SDL_FPoint (&uvs)[4], SDL_Color color) {
    Switch(renderer, texture);
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < 4; ++i) {
        _vertices.push_back(SDL_Vertex{corners[i], color, uvs[i]});
    }
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void GeometryBatch::AddStrip(SDL_Renderer* renderer, SDL_Texture* texture,
                             const std::vector<SDL_FPoint>& pairs, SDL_FPoint uv, SDL_Color color) {
    if (pairs.size() < 4) {
        return;
    }
    Switch(renderer, texture);
    const int base = static_cast<int>(_vertices.size());
    for (const SDL_FPoint& point : pairs) {
        _vertices.push_back(SDL_Vertex{point, color, uv});
    }
    for (int segment = 0; segment + 1 < static_cast<int>(pairs.size() / 2); ++segment) {
        const int a = base + segment * 2;
        _indices.insert(_indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

bool GeometryBatch::Flush(SDL_Renderer* renderer) {
    _hasTexture = false;
    if (_indices.empty()) {
        return false;
    }
    SDL_RenderGeometry(renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
    _vertices.clear();
    _indices.clear();
    ++_drawCalls;
    return true;
}

}  // namespace Platform
