// Drawing sprite figures with cairo and turning them into indexed pictures.
//
// A figure is a list of elements. Each element is drawn by a function in its
// own units; a "fitted" element is scaled so that its dark pixels fill a given
// box exactly, a "pixel" element is drawn in picture pixels and clipped to its
// box. Everything is drawn without anti-aliasing, so each pixel is either
// untouched or carries one colour of the palette.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing_table.h"
#include "palette.h"

namespace picturegen {

struct Pt {
    double x, y;
};

// A new closed sub-path: the rectangle from (x0, y0) to (x1, y1) with corners
// rounded to radius r.
void roundedRectPath(cairo_t* cr, double x0, double y0, double x1, double y1, double r);

// Draws shapes in the current colour. An outlined element is drawn twice:
// once as its silhouette (every dark shape in ink, light shapes left out) and
// once for its marks (light shapes in ink, dark shapes drawn over them erase
// them); the renderer then shows the silhouette as a white figure with a thin
// ink outline around the whole of it and the marks in ink on top.
class Pen {
public:
    enum class Mode { Solid, Silhouette, Marks };

    explicit Pen(cairo_t* cr, Mode mode = Mode::Solid);

    void colour(Rgb c);
    // A thick polyline with round ends and joints.
    void line(std::initializer_list<Pt> pts, double width);
    void disc(Pt centre, double radius);
    void ellipse(Pt centre, double rx, double ry, double angleDeg);
    // Filled upper half of an ellipse standing on the line y = base.
    void dome(double cx, double base, double rx, double ry);
    void roundRect(double x0, double y0, double x1, double y1, double radius);
    void polygon(std::initializer_list<Pt> pts);
    // A small mark of whole picture pixels, the same whatever the element's
    // scale: each row is a string, '#' a pixel in the current colour, '.'
    // none. The mark is centred on the pixel holding `at`.
    void pixels(Pt at, std::initializer_list<std::string_view> rows);
    void pixels(Pt at, std::span<const std::string_view> rows);

    cairo_t* cr() const { return cr_; }

private:
    // Builds the shape's path; `width` > 0 strokes it with that pen width,
    // otherwise it is filled.
    using PathFn = void (*)(cairo_t*, const void*);
    void shape(PathFn path, const void* data, double width);
    // Sets the source for a shape in the current colour; false when the
    // shape is left out in this mode.
    bool source();

    cairo_t* cr_;
    Mode mode_;
    Rgb colour_ = kInk;
};

using Drawing = std::function<void(Pen&)>;

struct Element {
    enum class Place { Fit, Pixels };
    Drawing draw;
    Box box;
    Place place = Place::Fit;
    bool outlined = false;  // drawn as a white figure in a thin ink outline
};

struct Figure {
    std::vector<Element> elements;
    bool fringe = true;          // light edge along the upper and left outlines
    std::vector<Box> bareEdges;  // pixels where that edge is left out
    bool twoColour = false;      // black on transparent only
};

// An indexed picture with its colour table.
struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, one index per pixel
    std::vector<Rgb> palette;
    int transparent = kTransparentIndex;
};

// Renders the figure into a picture of the given size. Throws if a fitted
// element cannot be made to fill its box exactly.
IndexedPicture renderFigure(int width, int height, const Figure& figure);

// The smallest box holding the picture's dark pixels (mean of R, G, B < 128).
Box darkExtent(const IndexedPicture& picture);

}  // namespace picturegen
