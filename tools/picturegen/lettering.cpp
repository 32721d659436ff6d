/*
 * Draws text as polylines from a built-in table of glyphs on a 4 by 6 grid. drawLetters moves a
 * pen along the text, looks up each character, scales its grid points to the wanted height and
 * strokes them with cairo. lettersWidth works out the span from the same advance and cell size
 * without drawing, so a label can be placed beforehand; the two must change together.
 */
#include "lettering.h"

#include <array>
#include <vector>

namespace picturegen {

namespace {

// A glyph on a grid 4 wide and 6 tall (y down): a list of strokes, each a
// polyline of grid points.
struct Glyph {
    char c;
    std::vector<std::vector<std::array<double, 2>>> strokes;
};

// clang-format off
const std::vector<Glyph>& glyphs() {
    // Built on the first call and kept, so the pointers that find returns stay valid.
    static const std::vector<Glyph> g{
        {'A', {{{0,6},{0,2},{2,0},{4,2},{4,6}}, {{0,3.5},{4,3.5}}}},
        {'B', {{{0,0},{0,6},{3,6},{4,5},{4,4},{3,3},{0,3}}, {{0,0},{3,0},{4,1},{4,2},{3,3}}}},
        {'C', {{{4,0},{1,0},{0,1},{0,5},{1,6},{4,6}}}},
        {'D', {{{0,0},{0,6},{2.5,6},{4,4.5},{4,1.5},{2.5,0},{0,0}}}},
        {'E', {{{4,0},{0,0},{0,6},{4,6}}, {{0,3},{3,3}}}},
        {'F', {{{4,0},{0,0},{0,6}}, {{0,3},{3,3}}}},
        {'G', {{{4,1},{3,0},{1,0},{0,1},{0,5},{1,6},{3,6},{4,5},{4,3.5},{2,3.5}}}},
        {'H', {{{0,0},{0,6}}, {{4,0},{4,6}}, {{0,3},{4,3}}}},
        {'I', {{{1,0},{3,0}}, {{2,0},{2,6}}, {{1,6},{3,6}}}},
        {'L', {{{0,0},{0,6},{4,6}}}},
        {'M', {{{0,6},{0,0},{2,3},{4,0},{4,6}}}},
        {'N', {{{0,6},{0,0},{4,6},{4,0}}}},
        {'O', {{{1,0},{3,0},{4,1},{4,5},{3,6},{1,6},{0,5},{0,1},{1,0}}}},
        {'P', {{{0,6},{0,0},{3,0},{4,1},{4,2},{3,3},{0,3}}}},
        {'R', {{{0,6},{0,0},{3,0},{4,1},{4,2},{3,3},{0,3}}, {{2,3},{4,6}}}},
        {'S', {{{4,1},{3,0},{1,0},{0,1},{0,2},{1,3},{3,3},{4,4},{4,5},{3,6},{1,6},{0,5}}}},
        {'T', {{{0,0},{4,0}}, {{2,0},{2,6}}}},
        {'U', {{{0,0},{0,5},{1,6},{3,6},{4,5},{4,0}}}},
        {'V', {{{0,0},{2,6},{4,0}}}},
        {'W', {{{0,0},{1,6},{2,3},{3,6},{4,0}}}},
    };
    return g;
}
// clang-format on

const Glyph* find(char c) {
    for (const Glyph& g : glyphs())
        if (g.c == c) return &g;
    return nullptr;
}

constexpr double kAdvance = 5.6;  // grid units from one letter to the next

}  // namespace

// The last letter counts its 4 grid units and no gap: three letters at height 12 give (2 * 5.6 +
// 4) * 2 = 30.4. Round stroke ends may stick out by half the weight.
double lettersWidth(std::string_view text, double height) {
    // The formula below would give an empty text a negative width.
    if (text.empty()) return 0;
    return ((static_cast<double>(text.size()) - 1) * kAdvance + 4) * height / 6;
}

void drawLetters(cairo_t* cr, std::string_view text, double x, double y, double height, double weight) {
    const double unit = height / 6;
    cairo_save(cr);
    cairo_set_line_width(cr, weight);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double pen = x;
    for (char c : text) {
        if (const Glyph* g = find(c)) {
            for (const auto& stroke : g->strokes) {
                bool first = true;
                for (const auto& p : stroke) {
                    const double px = pen + p[0] * unit, py = y + p[1] * unit;
                    if (first)
                        cairo_move_to(cr, px, py);
                    else
                        cairo_line_to(cr, px, py);
                    first = false;
                }
            }
            cairo_stroke(cr);
        }
        // Advances even when no glyph was found, so a space leaves a gap and the text keeps the
        // width that lettersWidth gives.
        pen += kAdvance * unit;
    }
    cairo_restore(cr);
}

}  // namespace picturegen
