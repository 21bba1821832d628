// orvane-screenshot FILE [SECONDS]: saves the X screen ($DISPLAY, e.g. Xvfb) as a PNG.
// It waits up to SECONDS (default 0) for the screen to show something, lets it settle for a
// moment, saves it and prints how many colours it holds and where the drawn area is
// ("FILE: N colours, drawn WxH+X+Y"); exit code 1 when it stayed blank.
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

namespace {

// A blank screen is one flat colour; a drawn window has many.
constexpr std::size_t kDrawnColours = 16;

GdkPixbuf* grab() {
    GdkWindow* root = gdk_get_default_root_window();
    return gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
}

std::size_t colours(GdkPixbuf* image) {
    std::set<std::uint32_t> seen;
    const int channels = gdk_pixbuf_get_n_channels(image);
    const int stride = gdk_pixbuf_get_rowstride(image);
    const guchar* pixels = gdk_pixbuf_get_pixels(image);
    for (int y = 0; y < gdk_pixbuf_get_height(image); y += 2)
        for (int x = 0; x < gdk_pixbuf_get_width(image); x += 2) {
            const guchar* p = pixels + y * stride + x * channels;
            seen.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
        }
    return seen.size();
}

// The bounding box of the pixels that differ from the screen's top left corner.
std::string drawn_area(GdkPixbuf* image) {
    const int channels = gdk_pixbuf_get_n_channels(image);
    const int stride = gdk_pixbuf_get_rowstride(image);
    const guchar* pixels = gdk_pixbuf_get_pixels(image);
    const int width = gdk_pixbuf_get_width(image), height = gdk_pixbuf_get_height(image);
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            if (p[0] == pixels[0] && p[1] == pixels[1] && p[2] == pixels[2]) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0) return "none";
    return std::to_string(right - left + 1) + "x" + std::to_string(bottom - top + 1) + "+" + std::to_string(left) +
           "+" + std::to_string(top);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: orvane-screenshot FILE [SECONDS]\n");
        return 2;
    }
    if (!gdk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "orvane-screenshot: cannot open the display\n");
        return 2;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(argc > 2 ? std::atof(argv[2]) : 0);
    GdkPixbuf* image = grab();
    while (colours(image) < kDrawnColours && std::chrono::steady_clock::now() < deadline) {
        g_object_unref(image);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        image = grab();
    }
    if (colours(image) >= kDrawnColours && argc > 2) {
        g_object_unref(image);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // let the page finish painting
        image = grab();
    }
    const std::size_t count = colours(image);
    GError* error = nullptr;
    if (!gdk_pixbuf_save(image, argv[1], "png", &error, nullptr)) {
        std::fprintf(stderr, "orvane-screenshot: %s\n", error->message);
        return 2;
    }
    std::printf("%s: %zu colours, drawn %s\n", argv[1], count, drawn_area(image).c_str());
    return count >= kDrawnColours ? 0 : 1;
}
