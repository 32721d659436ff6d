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
#include <string>
#include <vector>

#include "palette.h"
#include "sprite_table.h"

namespace picturegen {

struct Pt {
    double x, y;
};

// Draws shapes in the current colour. In outline mode a figure is drawn in
// two passes: first every shape grown by one pixel in ink, then every shape
// at its own size in a light colour, which leaves a thin dark outline.
class Pen {
public:
    enum class Mode { Solid, OutlineRim, OutlineFill };

    Pen(cairo_t* cr, Mode mode = Mode::Solid);

    void colour(Rgb c);
    // A thick polyline with round ends and joints.
    void line(std::initializer_list<Pt> pts, double width);
    void disc(Pt centre, double radius);
    void ellipse(Pt centre, double rx, double ry, double angleDeg);
    // Filled upper half of an ellipse standing on the line y = base.
    void dome(double cx, double base, double rx, double ry);
    void roundRect(double x0, double y0, double x1, double y1, double radius);
    void polygon(std::initializer_list<Pt> pts);
    // A thin ring (not grown in outline mode).
    void ring(Pt centre, double radius, double width);

    cairo_t* cr() const { return cr_; }
    Mode mode() const { return mode_; }

private:
    void fillCurrent();
    double grow() const;

    cairo_t* cr_;
    Mode mode_;
};

using Drawing = std::function<void(Pen&)>;

struct Element {
    enum class Place { Fit, Pixels };
    Drawing draw;
    Box box;
    Place place = Place::Fit;
    bool outline = false;  // draw the element in thin outline
};

struct Figure {
    std::vector<Element> elements;
    bool fringe = true;      // light edge along the upper and left outlines
    bool twoColour = false;  // black on transparent only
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
