/*
 * Rasterises the gradient badge into RGBA bytes: each pixel's alpha comes from how many of its 4
 * by 4 sub-samples fall inside the circle, and its colour comes from its position along the
 * diagonal; window_icon wraps a 32-pixel badge as the window's Icon.
 */
#include "app/window_icon.hpp"

#include <algorithm>
#include <cmath>

namespace orvane_manager::app {

namespace {

struct Rgb {
    double r, g, b;
};

constexpr Rgb kFrom{0x0e, 0xa5, 0xe9};  // brand 500
constexpr Rgb kTo{0xd9, 0x46, 0xef};    // orvane 500
constexpr int kSamples = 4;             // per axis, for the edge coverage

}  // namespace

std::vector<std::uint8_t> draw_badge(int size) {
    // Starts fully transparent, so pixels outside the circle need no writes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 0);
    const double centre = size / 2.0;
    const double radius = size * 0.45;  // the page icon's circle: radius 45 in a 100 box
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples - centre;
                    const double py = y + (sy + 0.5) / kSamples - centre;
                    // Samples sit at sub-cell centres, so coverage runs from 0 to 16.
                    if (px * px + py * py <= radius * radius) ++inside;
                }
            if (inside == 0) continue;
            // Diagonal gradient across the circle's bounding box.
            const double t =
                std::clamp(((x + 0.5 - centre) + (y + 0.5 - centre) + 2 * radius) / (4 * radius), 0.0, 1.0);
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(kFrom.r + (kTo.r - kFrom.r) * t));
            p[1] = static_cast<std::uint8_t>(std::lround(kFrom.g + (kTo.g - kFrom.g) * t));
            p[2] = static_cast<std::uint8_t>(std::lround(kFrom.b + (kTo.b - kFrom.b) * t));
            // Alpha is straight, not premultiplied: a partly covered edge pixel keeps its full
            // gradient colour.
            p[3] = static_cast<std::uint8_t>(std::lround(255.0 * inside / (kSamples * kSamples)));
        }
    }
    return pixels;
}

Icon window_icon() { return Icon{32, 32, draw_badge(32)}; }

}  // namespace orvane_manager::app
