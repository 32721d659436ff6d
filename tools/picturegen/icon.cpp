#include "icon.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "background.h"
#include "render.h"
#include "sprite_table.h"

namespace picturegen {

namespace {

// The silver bezel around the screen, as drawn on the background, in its
// pixels; the rest of the face is left out, too small to read in an icon.
constexpr double kBezelX0 = 162, kBezelY0 = 50, kBezelX1 = 632, kBezelY1 = 414, kBezelRadius = 18;
// How much of the icon's width the bezel takes, and the icon's corners.
constexpr double kBezelShare = 0.92;
constexpr double kCornerShare = 0.16;
// A maskable icon keeps only the circle of 80 % of its width in the middle:
// the bezel's corners on that circle (its diagonal, the root of 470² + 364²).
constexpr double kBezelDiagonal = 594.5;
constexpr double kMaskableBezelShare = 0.8 * (kBezelX1 - kBezelX0) / kBezelDiagonal;
constexpr double kFaceRgb[3] = {20 / 255.0, 20 / 255.0, 24 / 255.0};

struct Surface {
    cairo_surface_t* s;
    explicit Surface(cairo_surface_t* surface) : s(surface) {}
    ~Surface() { cairo_surface_destroy(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// The background's RGB bytes as a cairo surface to paint from.
void fillFromRgb(cairo_surface_t* s, const std::vector<std::uint8_t>& rgb) {
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kBackgroundHeight; ++y)
        for (int x = 0; x < kBackgroundWidth; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kBackgroundWidth + static_cast<std::size_t>(x)) * 3;
            const std::uint32_t v = 0xFF000000u | static_cast<std::uint32_t>(rgb[at]) << 16 |
                                    static_cast<std::uint32_t>(rgb[at + 1]) << 8 | rgb[at + 2];
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4, &v, 4);
        }
    cairo_surface_mark_dirty(s);
}

void drawIcon(cairo_t* cr, cairo_surface_t* face, int size, bool maskable) {
    const double n = size;
    if (!maskable) {
        roundedRectPath(cr, 0, 0, n, n, n * kCornerShare);
        cairo_clip(cr);
    }
    cairo_set_source_rgb(cr, kFaceRgb[0], kFaceRgb[1], kFaceRgb[2]);
    cairo_paint(cr);

    // The bezel's centre at the icon's centre, the bezel its share wide.
    const double scale = n * (maskable ? kMaskableBezelShare : kBezelShare) / (kBezelX1 - kBezelX0);
    cairo_translate(cr, n / 2, n / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(kBezelX0 + kBezelX1) / 2, -(kBezelY0 + kBezelY1) / 2);
    roundedRectPath(cr, kBezelX0, kBezelY0, kBezelX1, kBezelY1, kBezelRadius);
    cairo_clip(cr);
    cairo_set_source_surface(cr, face, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
}

}  // namespace

void writeIcons(const std::filesystem::path& outDir) {
    std::filesystem::create_directories(outDir);
    const Surface face(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kBackgroundWidth, kBackgroundHeight));
    fillFromRgb(face.s, drawBackground());
    const auto write = [&](int size, bool maskable) {
        const Surface icon(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
        cairo_t* cr = cairo_create(icon.s);
        drawIcon(cr, face.s, size, maskable);
        cairo_destroy(cr);
        const std::string name = std::string(maskable ? "morvaine-maskable-" : "morvaine-") + std::to_string(size);
        const std::string path = (outDir / (name + ".png")).string();
        if (cairo_surface_write_to_png(icon.s, path.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("can't write " + path);
    };
    for (const int size : kIconSizes) write(size, false);
    write(kMaskableIconSize, true);
}

}  // namespace picturegen
