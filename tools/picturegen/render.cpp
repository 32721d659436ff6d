/*
 * Turns a figure's elements into a palette picture, with the dark pixels of each fitted element
 * filling its box exactly. renderFigure takes the elements in order, lets fitElement search for a
 * matrix where one is needed, and paints each with drawElement on a shared ink surface; then it
 * adds the light fringe and maps every pixel to a palette slot. Elements draw through Pen, whose
 * mode decides what a colour does, so the same drawing can be replayed for measuring, plain
 * painting or outlining. Antialiasing is off wherever pixels are painted, which keeps edges hard.
 */
#include "render.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace picturegen {

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

SurfacePtr newImage(int width, int height) {
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
}

void setSource(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// One pixel of an ARGB32 image surface, un-premultiplied.
struct Pixel {
    int a, r, g, b;
};

// Cairo stores ARGB32 as a native-endian 32-bit word with the colours multiplied by alpha, hence
// the division: a stored 64 at alpha 128 comes back as 64 * 255 / 128 = 127.
Pixel pixelAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
    std::uint32_t v = 0;
    std::copy_n(row + static_cast<std::ptrdiff_t>(x) * 4, 4, reinterpret_cast<unsigned char*>(&v));
    const int a = static_cast<int>(v >> 24);
    // Keeps the division below from dividing by zero.
    if (a == 0) return {0, 0, 0, 0};
    auto un = [a](std::uint32_t c) {
        return std::min(255, static_cast<int>((c & 0xffu) * 255u / static_cast<unsigned>(a)));
    };
    return {a, un(v >> 16), un(v >> 8), un(v)};
}

bool isOpaque(const Pixel& p) { return p.a >= 128; }
// Dark means an average channel below 128: kShade2 sums to 252 and counts, kPale sums to 618 and
// does not. darkExtent uses the same limit, so fitting and the final measurement agree.
bool isDark(const Pixel& p) { return isOpaque(p) && p.r + p.g + p.b < 3 * 128; }

// Dark box of an image surface; x0 > x1 when there is no dark pixel.
Box darkBox(cairo_surface_t* s) {
    // Cairo may hold back drawing until a flush, and the pixels are read directly from memory
    // here.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    // Starts inside out, so the first dark pixel sets all four sides.
    Box b{w, -1, h, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isDark(pixelAt(s, x, y))) {
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

void runDrawing(cairo_t* cr, const Element& e, Pen::Mode mode = Pen::Mode::Solid) {
    Pen pen(cr, mode);
    e.draw(pen);
}

void clipToBox(cairo_t* cr, const Box& b) {
    // Box ends are inclusive, hence the + 1: x 3 to 7 is 5 pixels wide.
    cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1);
    cairo_clip(cr);
}

// Draws the element in one mode onto the target, clipped to its box.
void drawLayer(cairo_surface_t* target, const Element& e, const cairo_matrix_t& m, Pen::Mode mode) {
    cairo_t* cr = cairo_create(target);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The box is in picture pixels, so the clip has to be set before the element's matrix is
    // applied; afterwards it would be scaled along with the drawing.
    clipToBox(cr, e.box);
    cairo_transform(cr, &m);
    runDrawing(cr, e, mode);
    cairo_destroy(cr);
}

// An outlined element becomes a white body with a one-pixel ink outline and ink marks where its
// light details were. The drawing runs twice on scratch surfaces, once for the body and once for
// the marks, and the layers are then stacked on the target.
void drawElement(cairo_surface_t* target, const Element& e, const cairo_matrix_t& m) {
    if (!e.outlined) {
        drawLayer(target, e, m, Pen::Mode::Solid);
        return;
    }
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    SurfacePtr silhouette = newImage(width, height), marks = newImage(width, height);
    drawLayer(silhouette.get(), e, m, Pen::Mode::Silhouette);
    drawLayer(marks.get(), e, m, Pen::Mode::Marks);
    cairo_t* cr = cairo_create(target);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    clipToBox(cr, e.box);
    setSource(cr, kInk);
    // Stamping the silhouette at all nine offsets widens it by a pixel in every direction,
    // diagonals included. The white stamp must come after this, as it leaves only the widened rim
    // in ink.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) cairo_mask_surface(cr, silhouette.get(), dx, dy);
    setSource(cr, kWhite);
    cairo_mask_surface(cr, silhouette.get(), 0, 0);
    setSource(cr, kInk);
    cairo_mask_surface(cr, marks.get(), 0, 0);
    cairo_destroy(cr);
}

struct Rect {
    double x, y, w, h;
};

Rect inkExtents(const Element& e) {
    // A recording surface without bounds measures the drawing in its own units, wherever it lies.
    // Light shapes count as ink too, so the dark part can be smaller than this rectangle.
    SurfacePtr rec(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(rec.get());
    runDrawing(cr, e);
    cairo_destroy(cr);
    Rect r{};
    cairo_recording_surface_ink_extents(rec.get(), &r.x, &r.y, &r.w, &r.h);
    // An empty rectangle would make fitElement divide by zero.
    if (r.w <= 0 || r.h <= 0) throw std::runtime_error("figure element draws nothing");
    return r;
}

// Finds the scaling that makes the element's dark pixels fill its box: maps
// the element's ink onto the box, then widens the mapping on every side the
// dark pixels do not reach yet, a quarter pixel at a time.
cairo_matrix_t fitElement(const Element& e, int width, int height) {
    const Rect ink = inkExtents(e);
    // An outlined element's outline lies a pixel outside its ink: start that
    // much inside the box so that the outline is not cut off at its edges.
    const double start = e.outlined ? -1 : 0;
    double grow[4] = {start, start, start, start};  // left, right, top, bottom
    // The last try has grown a side by 79 * 0.25 = 19.75 pixels from its start; an element that
    // still falls short is given up.
    for (int step = 0; step < 80; ++step) {
        const double left = e.box.x0 - grow[0];
        const double right = e.box.x1 + 1 + grow[1];
        const double top = e.box.y0 - grow[2];
        const double bottom = e.box.y1 + 1 + grow[3];
        cairo_matrix_t m;
        // Read from the last call up: the ink's corner moves to the origin, is scaled to the
        // target size, then moves to the target corner. Ink 40 wide for a box of x 10 to 29 starts
        // at scale 20 / 40 = 0.5 when not outlined.
        cairo_matrix_init_translate(&m, left, top);
        cairo_matrix_scale(&m, (right - left) / ink.w, (bottom - top) / ink.h);
        cairo_matrix_translate(&m, -ink.x, -ink.y);

        // A fresh surface on each try, or dark pixels of earlier tries would count.
        SurfacePtr scratch = newImage(width, height);
        drawElement(scratch.get(), e, m);
        const Box got = darkBox(scratch.get());
        if (got == e.box) return m;
        if (got.x0 > got.x1) throw std::runtime_error("figure element has no dark pixel");
        // The sides only ever grow, because drawElement clips to the box and dark pixels cannot
        // overshoot it. A box that reaches outside the picture can never be matched and ends in
        // the throw below.
        if (got.x0 > e.box.x0) grow[0] += 0.25;
        if (got.x1 < e.box.x1) grow[1] += 0.25;
        if (got.y0 > e.box.y0) grow[2] += 0.25;
        if (got.y1 < e.box.y1) grow[3] += 0.25;
    }
    throw std::runtime_error("figure element cannot be fitted to its box");
}

// Picks the smallest squared RGB distance; on a tie the lower slot wins. The transparent slot is
// skipped so that an opaque pixel can't become see-through, which leaves black as the only choice
// in the two-colour palette.
int nearestColour(const Pixel& p, const std::vector<Rgb>& palette) {
    int best = -1;
    int bestDist = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (static_cast<int>(i) == kTransparentIndex) continue;
        const int dr = p.r - palette[i].r, dg = p.g - palette[i].g, db = p.b - palette[i].b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

Pen::Pen(cairo_t* cr, Mode mode) : cr_(cr), mode_(mode) {
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

// Only remembers the colour; source turns it into cairo state for each shape, depending on the
// mode.
void Pen::colour(Rgb c) { colour_ = c; }

// Sets up the paint for the next shape and returns false if the shape is to be skipped. Light
// starts at a sum of 576, so kPale (618) is light and kShade2 (252) is not.
bool Pen::source() {
    const bool light = colour_.r + colour_.g + colour_.b >= 3 * 192;
    switch (mode_) {
    case Mode::Solid:
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        setSource(cr_, colour_);
        return true;
    case Mode::Silhouette:
        // Light details lie on the body and must not add to its outline.
        if (light) return false;
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        setSource(cr_, kInk);
        return true;
    case Mode::Marks:
        // A dark shape erases the marks it covers, just as it would paint over them in solid mode,
        // so the drawing order still counts.
        cairo_set_operator(cr_, light ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_CLEAR);
        setSource(cr_, kInk);
        return true;
    }
    return false;
}

// The path goes in as a plain function with its data behind a pointer, which only has to live for
// this call. A width of 0 means fill; a stroke's width is in the element's units and scales with
// its matrix.
void Pen::shape(PathFn path, const void* data, double width) {
    if (!source()) return;
    path(cr_, data);
    if (width > 0) {
        cairo_set_line_width(cr_, width);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
}

void Pen::pixels(Pt at, std::initializer_list<std::string_view> rows) {
    pixels(at, std::span<const std::string_view>(rows.begin(), rows.size()));
}

// Places a pattern of whole pixels, one for each '#', that the element's matrix moves but never
// scales. The first row's length sets the centring for all rows.
void Pen::pixels(Pt at, std::span<const std::string_view> rows) {
    if (rows.empty() || !source()) return;
    double x = at.x, y = at.y;
    cairo_user_to_device(cr_, &x, &y);
    const int w = static_cast<int>(rows.begin()->size()), h = static_cast<int>(rows.size());
    // For a pattern 5 wide at device x 10.4 this gives 10 - 2 = 8, so it covers 8 to 12. An even
    // width puts the extra column on the right.
    const int left = static_cast<int>(std::floor(x)) - (w - 1) / 2;
    int top = static_cast<int>(std::floor(y)) - (h - 1) / 2;
    cairo_save(cr_);
    // From here on a unit is one device pixel; the clip to the element's box stays in force.
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    for (const std::string_view row : rows) {
        for (int i = 0; i < static_cast<int>(row.size()); ++i)
            if (row[static_cast<std::size_t>(i)] == '#') cairo_rectangle(cr_, left + i, top, 1, 1);
        ++top;
    }
    cairo_fill(cr_);
    cairo_restore(cr_);
}

namespace {

struct LineData {
    std::initializer_list<Pt> pts;
};
struct EllipseData {
    Pt c;
    double rx, ry, angle;
};
struct DomeData {
    double cx, base, rx, ry;
};
struct RectData {
    double x0, y0, x1, y1, r;
};

void polylinePath(cairo_t* cr, std::initializer_list<Pt> pts, bool close) {
    cairo_new_path(cr);
    bool first = true;
    for (const Pt& p : pts) {
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    if (close) cairo_close_path(cr);
}

}  // namespace

void Pen::line(std::initializer_list<Pt> pts, double width) {
    const LineData d{pts};
    shape([](cairo_t* cr, const void* p) { polylinePath(cr, static_cast<const LineData*>(p)->pts, false); }, &d, width);
}

void Pen::disc(Pt centre, double radius) { ellipse(centre, radius, radius, 0); }

void Pen::ellipse(Pt centre, double rx, double ry, double angleDeg) {
    const EllipseData d{centre, rx, ry, angleDeg};
    shape(
        [](cairo_t* cr, const void* p) {
            const auto& e = *static_cast<const EllipseData*>(p);
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, e.c.x, e.c.y);
            cairo_rotate(cr, e.angle * std::numbers::pi / 180.0);
            // The unit circle drawn next becomes the ellipse. Neither radius may be 0, as cairo
            // rejects a matrix that can't be inverted.
            cairo_scale(cr, e.rx, e.ry);
            cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
            cairo_restore(cr);
        },
        &d, 0);
}

void Pen::dome(double cx, double base, double rx, double ry) {
    const DomeData d{cx, base, rx, ry};
    shape(
        [](cairo_t* cr, const void* p) {
            const auto& e = *static_cast<const DomeData*>(p);
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, e.cx, e.base);
            cairo_scale(cr, e.rx, e.ry);
            // With y pointing down, the angles from pi to 2 pi run over the top, so the dome rises
            // from its base: base 20 and ry 8 reach up to y 12.
            cairo_arc(cr, 0, 0, 1, std::numbers::pi, 2 * std::numbers::pi);
            cairo_close_path(cr);
            cairo_restore(cr);
        },
        &d, 0);
}

void roundedRectPath(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
    const double pi = std::numbers::pi;
    // Starts without a current point, so no line leads in from an earlier path. Each arc then
    // joins the previous one with a straight side. The radius is not limited here.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -pi / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, pi / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, pi / 2, pi);
    cairo_arc(cr, x0 + r, y0 + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void Pen::roundRect(double x0, double y0, double x1, double y1, double radius) {
    const RectData d{x0, y0, x1, y1, radius};
    shape(
        [](cairo_t* cr, const void* p) {
            const auto& e = *static_cast<const RectData*>(p);
            cairo_new_path(cr);
            // Caps the radius at half the shorter side, or the corner arcs would overlap: a 10 by
            // 4 rectangle asked for radius 5 gets 2.
            roundedRectPath(cr, e.x0, e.y0, e.x1, e.y1, std::min({e.r, (e.x1 - e.x0) / 2, (e.y1 - e.y0) / 2}));
        },
        &d, 0);
}

void Pen::polygon(std::initializer_list<Pt> pts) {
    const LineData d{pts};
    shape([](cairo_t* cr, const void* p) { polylinePath(cr, static_cast<const LineData*>(p)->pts, true); }, &d, 0);
}

IndexedPicture renderFigure(int width, int height, const Figure& figure) {
    SurfacePtr ink = newImage(width, height);
    for (const Element& e : figure.elements) {
        cairo_matrix_t m;
        // Elements that aren't fitted are drawn directly in picture pixels, though still clipped
        // to their box.
        cairo_matrix_init_identity(&m);
        if (e.place == Element::Place::Fit) m = fitElement(e, width, height);
        drawElement(ink.get(), e, m);
    }

    // The fringe has to lie beneath the figure, and the ink alone is still needed for the
    // bare-edge test, so the two are combined on a second surface.
    SurfacePtr out = newImage(width, height);
    {
        cairo_t* cr = cairo_create(out.get());
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // The ink's shape moved one pixel up and left shows as a light edge there. A two-colour
        // picture has no light slot, and its fringe would turn black.
        if (figure.fringe && !figure.twoColour) {
            setSource(cr, kFringe);
            cairo_mask_surface(cr, ink.get(), -1, -1);
        }
        cairo_set_source_surface(cr, ink.get(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_flush(out.get());

    IndexedPicture pic;
    pic.width = width;
    pic.height = height;
    if (figure.twoColour)
        pic.palette.assign(kTwoColourPalette.begin(), kTwoColourPalette.end());
    else
        pic.palette.assign(kSpritePalette.begin(), kSpritePalette.end());
    pic.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = pixelAt(out.get(), x, y);
            // Only pixels the ink doesn't cover can be bare, so these boxes remove fringe and
            // never cut into the figure.
            const bool bare = !isOpaque(pixelAt(ink.get(), x, y)) &&
                              std::any_of(figure.bareEdges.begin(), figure.bareEdges.end(), [x, y](const Box& b) {
                                  return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
                              });
            const int idx = isOpaque(p) && !bare ? nearestColour(p, pic.palette) : kTransparentIndex;
            pic.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(idx);
        }
    // Padding after the mapping leaves the slots already written unchanged.
    if (!figure.twoColour) pic.palette.resize(256, kBlack);
    return pic;
}

// Measures the finished picture through its palette, independently of the fitting. Ends are
// inclusive, and without a dark pixel x0 stays above x1.
Box darkExtent(const IndexedPicture& pic) {
    Box b{pic.width, -1, pic.height, -1};
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const int idx = pic.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width) +
                                       static_cast<std::size_t>(x)];
            if (idx == pic.transparent) continue;
            const Rgb c = pic.palette[static_cast<std::size_t>(idx)];
            if (c.r + c.g + c.b >= 3 * 128) continue;
            b.x0 = std::min(b.x0, x);
            b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y);
            b.y1 = std::max(b.y1, y);
        }
    return b;
}

}  // namespace picturegen
