/*
 * Shrinks a picture by averaging areas, one axis after the other. Footprints works out which
 * source pixels each output column and row covers, and with what shares. For each output row,
 * ShrinkPicture sums the covered source rows into one line of alpha-weighted colours, then sums
 * that line across for each output pixel and divides the alpha out again. BleedIntoTransparent
 * then runs once over the finished picture.
 */
#include "platform/render/picture_shrink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
namespace {

constexpr Uint32 FORMAT = SDL_PIXELFORMAT_ARGB8888;

// The source pixels one output pixel covers along an axis: the first, and each one's share of the
// output pixel (the shares add up to 1).
struct Footprint {
    int first = 0;
    std::vector<double> shares;
};

// Output pixel i covers the source span from i * from / to up to (i + 1) * from / to. Shrinking 5
// pixels to 2 gives spans 0 to 2.5 and 2.5 to 5: the first has shares 0.4, 0.4, 0.2 from pixel 0,
// the second 0.2, 0.4, 0.4 from pixel 2. Source pixel 2 is thus split between both.
std::vector<Footprint> Footprints(int from, int to) {
    std::vector<Footprint> footprints(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / static_cast<double>(to);
    for (int i = 0; i < to; ++i) {
        // Bounds from whole numbers, so the last pixel ends exactly at the source's edge.
        const double start = static_cast<double>(i) * from / to;
        const double end = static_cast<double>(i + 1) * from / to;
        Footprint& footprint = footprints[static_cast<std::size_t>(i)];
        footprint.first = static_cast<int>(std::floor(start));
        // The test against the source size keeps every index inside the picture, whatever the
        // rounding of the bounds.
        for (int pixel = footprint.first; pixel < from && pixel < end; ++pixel) {
            const double covered = std::min(end, pixel + 1.0) - std::max(start, static_cast<double>(pixel));
            footprint.shares.push_back(covered / step);
        }
    }
    return footprints;
}

Uint32* Row(SDL_Surface& surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) + y * surface.pitch);
}

// Rounds to nearest and clamps, so a sum slightly off through floating-point error cannot spill
// into the neighbouring channel's bits.
Uint32 Channel(double value) {
    return static_cast<Uint32>(std::clamp(std::lround(value), 0L, 255L));
}

// Gives every fully transparent pixel beside a visible one the alpha-weighted colour of its visible
// neighbours (alpha stays 0), which is what linear filtering blends into the edge.
void BleedIntoTransparent(SDL_Surface& surface) {
    const int w = surface.w;
    const int h = surface.h;
    for (int y = 0; y < h; ++y) {
        Uint32* row = Row(surface, y);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) != 0) {
                continue;
            }
            std::array<double, 4> sum{};
            // The bounds cut the 3x3 neighbourhood off at the picture's edges. The pixel itself is
            // included but adds nothing, as its alpha is 0.
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
                const Uint32* neighbours = Row(surface, ny);
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    const Uint32 pixel = neighbours[nx];
                    const double alpha = static_cast<double>(pixel >> 24);
                    sum[0] += alpha * ((pixel >> 16) & 0xFFu);
                    sum[1] += alpha * ((pixel >> 8) & 0xFFu);
                    sum[2] += alpha * (pixel & 0xFFu);
                    sum[3] += alpha;
                }
            }
            // Without a visible neighbour there is no colour to take, and the division would be by
            // zero; the pixel stays as it was.
            if (sum[3] > 0.0) {
                row[x] = (Channel(sum[0] / sum[3]) << 16) | (Channel(sum[1] / sum[3]) << 8) |
                         Channel(sum[2] / sum[3]);
            }
        }
    }
}

}  // namespace

SdlSurfacePtr ShrinkPicture(SDL_Surface& source, int width, int height) {
    if (width <= 0 || height <= 0 || width > source.w || height > source.h) {
        throw std::invalid_argument("ShrinkPicture: cannot shrink a " + std::to_string(source.w) + "x" +
                                    std::to_string(source.h) + " picture to " + std::to_string(width) + "x" +
                                    std::to_string(height) + "; give a size from 1x1 to the picture's own");
    }
    // The conversion makes a separate surface, so the caller's picture is left unchanged and the
    // loops deal with a single pixel layout.
    SdlSurfacePtr input(SDL_ConvertSurfaceFormat(&source, FORMAT, 0));
    SdlSurfacePtr output(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, FORMAT));
    if (!input || !output) {
        return nullptr;
    }
    const std::vector<Footprint> columns = Footprints(input->w, width);
    const std::vector<Footprint> rows = Footprints(input->h, height);
    // One output row's source rows summed down each column: red, green and blue times alpha, and alpha.
    std::vector<double> sums(static_cast<std::size_t>(input->w) * 4u);
    for (int y = 0; y < height; ++y) {
        // The buffer is shared by all output rows and must be cleared of the previous row's sums.
        std::fill(sums.begin(), sums.end(), 0.0);
        const Footprint& down = rows[static_cast<std::size_t>(y)];
        for (std::size_t i = 0; i < down.shares.size(); ++i) {
            const Uint32* line = Row(*input, down.first + static_cast<int>(i));
            for (int x = 0; x < input->w; ++x) {
                const Uint32 pixel = line[x];
                // Weighting by alpha keeps hidden colour out of the mean. An opaque red pixel
                // averaged with a transparent one gives alpha 127.5, stored as 128, and red 255 *
                // 127.5 / 127.5 = 255, not half of it.
                const double weight = down.shares[i] * static_cast<double>(pixel >> 24);
                double* sum = &sums[static_cast<std::size_t>(x) * 4u];
                sum[0] += weight * ((pixel >> 16) & 0xFFu);
                sum[1] += weight * ((pixel >> 8) & 0xFFu);
                sum[2] += weight * (pixel & 0xFFu);
                sum[3] += weight;
            }
        }
        Uint32* out = Row(*output, y);
        for (int x = 0; x < width; ++x) {
            const Footprint& across = columns[static_cast<std::size_t>(x)];
            std::array<double, 4> total{};
            for (std::size_t i = 0; i < across.shares.size(); ++i) {
                const double* sum = &sums[static_cast<std::size_t>(across.first + static_cast<int>(i)) * 4u];
                for (std::size_t c = 0; c < 4; ++c) {
                    total[c] += across.shares[i] * sum[c];
                }
            }
            // total[3] is the mean alpha times 255; the colours, divided by it, are straight again.
            const double alpha = total[3];
            // The unrounded alpha is the divisor, so faint pixels keep their colour. A mean alpha
            // below 0.5 is stored as 0, and the bleed step then treats that pixel as transparent.
            out[x] = alpha > 0.0 ? (Channel(alpha) << 24) | (Channel(total[0] / alpha) << 16) |
                                       (Channel(total[1] / alpha) << 8) | Channel(total[2] / alpha)
                                 : 0u;
        }
    }
    // Has to wait until all rows are written, because it reads the row below as well as the one
    // above.
    BleedIntoTransparent(*output);
    return output;
}

}  // namespace Platform
