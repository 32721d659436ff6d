// Capital letters drawn as strokes, so labels come out the same on every
// machine whatever fonts it has.
#pragma once

#include <cairo.h>

#include <string_view>

namespace picturegen {

// Strokes the text with its top-left corner at (x, y); letters are `height`
// tall and the strokes `weight` wide, in the current source colour.
void drawLetters(cairo_t* cr, std::string_view text, double x, double y, double height, double weight);

// Width of the text as drawLetters draws it.
double lettersWidth(std::string_view text, double height);

}  // namespace picturegen
