#pragma once

namespace Platform {

// What a backend did in the current frame (counters restart at BeginFrame). A draw call that is
// culled (empty, transparent, or outside the clip) counts in `culled` only.
struct RenderStats {
    int drawCalls = 0;
    int images = 0;
    int texts = 0;
    int rects = 0;
    int lines = 0;
    int culled = 0;
    int clipPushes = 0;
    // Textured quads sent to the GPU, and the pixels they cover inside the frame (overlaps counted
    // once per quad): what a fill-bound GPU, or a software one, spends its time on.
    int quads = 0;
    double pixelsFilled = 0.0;
    // Frames presented since the backend was created.
    long long framesPresented = 0;
};

}  // namespace Platform
