#include "background.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string_view>
#include <utility>

#include "drawing_table.h"
#include "lettering.h"
#include "render.h"
#include "scene/console_face.h"

namespace picturegen {

namespace {

constexpr double kPi = std::numbers::pi;

struct Colour {
    double r, g, b;
};

void source(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r / 255, c.g / 255, c.b / 255); }

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Colour top, Colour bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r / 255, top.g / 255, top.b / 255);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r / 255, bottom.g / 255, bottom.b / 255);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void centredLetters(cairo_t* cr, std::string_view text, double cx, double y, double height, double weight) {
    drawLetters(cr, text, cx - lettersWidth(text, height) / 2, y, height, weight);
}

// ---------------------------------------------------------------------------
// The console face around the screen, each part drawn in its box of the
// face's layout (scene/console_face.h).

using morvaine::FacePart;
using morvaine::Rect;

constexpr Rect part(FacePart p) { return morvaine::facePart(p); }
// Whole pixels, as the face is laid out.
constexpr int half(int length) { return length / 2; }
constexpr int centreX(const Rect& r) { return r.x + half(r.w); }
constexpr int centreY(const Rect& r) { return r.y + half(r.h); }

// The play area inside the screen frame, pixels.
constexpr Rect kScreen = part(FacePart::Screen);
constexpr double kPlayX0 = kScreen.x, kPlayX1 = kScreen.right(), kPlayY0 = kScreen.y, kPlayY1 = kScreen.bottom();
constexpr double kSurfaceY = 237, kWaterBottomY = 309;
constexpr double kLeftBankX = 261, kLeftBankTop = 188;
constexpr double kRightBankX = 528, kRightBankTop = 186;
// A higher step of the left bank at the screen's left edge, where the helper
// over the porter at column 1 stands: its top is under his feet (the lowest
// rows of his picture), its right face keeps left of the porter's arm and
// body below him, so only sky is replaced, never a drawn pixel.
constexpr double kLeftStepX = 223, kLeftStepTop = 156;

constexpr Colour kFace{20, 20, 24};
constexpr Colour kSilverLight{222, 224, 228};
constexpr Colour kSilverDark{168, 171, 178};
constexpr Colour kPrint{206, 52, 44};  // the red of the printed labels
constexpr Colour kPrintLight{236, 236, 232};

void roundedRect(cairo_t* cr, const Rect& r, double radius, double inset = 0) {
    roundedRectPath(cr, r.x + inset, r.y + inset, r.right() - inset, r.bottom() - inset, radius);
}

// The light outer rim, then the black face.
void drawRim(cairo_t* cr) {
    const Rect rim = part(FacePart::Rim);
    verticalGradient(cr, rim.y, rim.bottom(), {214, 215, 218}, {176, 178, 182});
    cairo_paint(cr);
    source(cr, kFace);
    roundedRect(cr, part(FacePart::Face), 14);
    cairo_fill(cr);
}

// The silver bezel, its title strip above the screen and its name strip
// below it, and the dark frame of the screen.
void drawBezel(cairo_t* cr) {
    const Rect bezel = part(FacePart::Bezel);
    verticalGradient(cr, bezel.y, bezel.bottom(), kSilverLight, kSilverDark);
    roundedRect(cr, bezel, 18);
    cairo_fill(cr);
    source(cr, {120, 122, 128});
    cairo_set_line_width(cr, 1.5);
    roundedRect(cr, bezel, 18, 0.5);
    cairo_stroke(cr);

    const Rect title = part(FacePart::TitleStrip), name = part(FacePart::NameStrip);
    source(cr, kPrint);
    cairo_rectangle(cr, title.x, title.y, title.w, title.h);
    cairo_fill(cr);
    source(cr, kPrintLight);
    centredLetters(cr, "MORVAINE", centreX(title), title.y + 5, 16, 2.6);
    source(cr, {60, 62, 70});
    cairo_rectangle(cr, name.x, name.y, name.w, name.h);
    cairo_fill(cr);
    source(cr, kPrintLight);
    centredLetters(cr, "WATER PORTER", centreX(name), name.y + 6, 10, 1.6);

    source(cr, {34, 36, 42});
    roundedRect(cr, part(FacePart::ScreenFrame), 4);
    cairo_fill(cr);
}

// The logo panel at the top left.
void drawLogo(cairo_t* cr) {
    const Rect panel = part(FacePart::LogoPanel);
    source(cr, {236, 232, 220});
    roundedRect(cr, panel, 6);
    cairo_fill(cr);
    source(cr, kPrint);
    roundedRectPath(cr, panel.x + 6, panel.y + 6, panel.right() - 6, panel.y + 34, 4);
    cairo_fill(cr);
    source(cr, kPrintLight);
    centredLetters(cr, "MORVAINE", centreX(panel), panel.y + 14, 12, 2.0);
    source(cr, {40, 40, 48});
    centredLetters(cr, "LCD GAME", centreX(panel), panel.y + 44, 8, 1.4);
    cairo_rectangle(cr, panel.x + 12, panel.y + 58, panel.w - 24, 2);
    cairo_fill(cr);
}

// The three oval buttons at the top right, each with its label printed to
// its left, and the marks before GAME A and GAME B.
void drawButtons(cairo_t* cr) {
    struct Button {
        FacePart part;
        std::string_view label;
    };
    const Button buttons[] = {
        {FacePart::GameAButton, "GAME A"}, {FacePart::GameBButton, "GAME B"}, {FacePart::TimeButton, "TIME"}};
    for (const Button& b : buttons) {
        const Rect box = part(b.part);
        const double cx = centreX(box), cy = centreY(box);
        source(cr, {12, 12, 14});
        ellipsePath(cr, cx, cy, half(box.w), half(box.h));
        cairo_fill(cr);
        verticalGradient(cr, cy - 9, cy + 9, {150, 152, 160}, {70, 72, 80});
        ellipsePath(cr, cx, cy, half(box.w) - 4, half(box.h) - 3);
        cairo_fill(cr);
        source(cr, kPrint);
        drawLetters(cr, b.label, box.x - 50, cy - 4, 8, 1.4);
    }
    for (const FacePart mark : {FacePart::GameAMark, FacePart::GameBMark}) {
        const Rect box = part(mark);
        source(cr, {200, 200, 206});
        cairo_arc(cr, centreX(box), centreY(box), half(box.w), 0, 2 * kPi);
        cairo_fill(cr);
        source(cr, {12, 12, 14});
        cairo_arc(cr, centreX(box), centreY(box), half(box.w) - 2, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// The bands of thin lines on the left and right, with a round dial on each.
void drawDials(cairo_t* cr) {
    for (const auto& [bandPart, dialPart] :
         {std::pair{FacePart::LeftBand, FacePart::LeftDial}, std::pair{FacePart::RightBand, FacePart::RightDial}}) {
        const Rect band = part(bandPart), dial = part(dialPart);
        source(cr, {150, 40, 36});
        for (double y = band.y; y <= band.bottom() - 2; y += 5) {
            cairo_rectangle(cr, band.x, y, band.w, 1.5);
            cairo_fill(cr);
        }
        const double cx = centreX(dial), cy = centreY(dial), r = half(dial.w);
        source(cr, kFace);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_fill(cr);
        source(cr, {190, 190, 196});
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, cx, cy, r - 4, 0, 2 * kPi);
        cairo_stroke(cr);
        verticalGradient(cr, cy - (r - 12), cy + (r - 12), {90, 92, 100}, {30, 30, 36});
        cairo_arc(cr, cx, cy, r - 12, 0, 2 * kPi);
        cairo_fill(cr);
        // a printed wave emblem in the middle of the dial
        source(cr, {190, 190, 196});
        cairo_set_line_width(cr, 1.2);
        for (double ring = 12; ring <= 26; ring += 7) {
            cairo_arc(cr, cx, cy, ring, 0, 2 * kPi);
            cairo_stroke(cr);
        }
        source(cr, kPrint);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, cx - 9, cy + 1);
        cairo_curve_to(cr, cx - 5, cy - 6, cx - 1, cy - 6, cx, cy);
        cairo_curve_to(cr, cx + 1, cy + 6, cx + 5, cy + 6, cx + 9, cy - 1);
        cairo_stroke(cr);
    }
}

// The LEFT and RIGHT labels under the dials, each with its arrow.
void drawLabels(cairo_t* cr) {
    for (const auto& [labelPart, dir] : {std::pair{FacePart::LeftLabel, -1.0}, std::pair{FacePart::RightLabel, 1.0}}) {
        const Rect label = part(labelPart);
        const double cx = centreX(label), cy = centreY(label);
        source(cr, kPrint);
        roundedRect(cr, label, 5);
        cairo_fill(cr);
        source(cr, kPrintLight);
        const double tip = cx + dir * 44, base = cx + dir * 30;
        cairo_move_to(cr, tip, cy);
        cairo_line_to(cr, base, cy - 8);
        cairo_line_to(cr, base, cy + 8);
        cairo_close_path(cr);
        cairo_fill(cr);
        centredLetters(cr, dir < 0 ? "LEFT" : "RIGHT", cx - dir * 6, label.y + 9, 10, 1.8);
    }
}

void drawFace(cairo_t* cr) {
    drawRim(cr);
    drawBezel(cr);
    drawLogo(cr);
    drawButtons(cr);
    drawDials(cr);
    drawLabels(cr);
}

// ---------------------------------------------------------------------------
// The water scene on the screen.

void palmTree(cairo_t* cr, double footX, double footY, double topX, double topY) {
    source(cr, {110, 78, 44});
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, footX, footY);
    cairo_curve_to(cr, footX + 2, footY - 20, topX - 4, topY + 18, topX, topY);
    cairo_stroke(cr);
    source(cr, {46, 128, 58});
    const double angles[] = {200, 235, 270, 305, 340, 20};
    for (double a : angles) {
        const double rad = a * kPi / 180;
        const double ex = topX + 22 * std::cos(rad), ey = topY + 22 * std::sin(rad) + 8;
        cairo_move_to(cr, topX, topY);
        cairo_curve_to(cr, topX + 10 * std::cos(rad), topY + 10 * std::sin(rad) - 6, ex, ey - 6, ex, ey);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void bush(cairo_t* cr, double cx, double baseY, double r) {
    source(cr, {52, 120, 50});
    cairo_arc(cr, cx - r * 0.7, baseY - r * 0.6, r * 0.7, 0, 2 * kPi);
    cairo_arc(cr, cx + r * 0.6, baseY - r * 0.55, r * 0.65, 0, 2 * kPi);
    cairo_fill(cr);
    source(cr, {74, 150, 64});
    cairo_arc(cr, cx, baseY - r * 0.9, r * 0.8, 0, 2 * kPi);
    cairo_fill(cr);
}

// The current path filled as the banks' rock, brown fading toward the
// water's floor from top, then clipped to it, with a stratum line at each
// of strata from x0 to x1 dropping by drop on the way. The caller draws more
// inside the rock and then restores the clip.
void rockWithStrata(cairo_t* cr, double top, std::initializer_list<double> strata, double x0, double x1, double drop) {
    verticalGradient(cr, top, kWaterBottomY, {158, 116, 74}, {92, 78, 70});
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    source(cr, {110, 82, 58});
    cairo_set_line_width(cr, 1.2);
    for (const double y : strata) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y + drop);
        cairo_stroke(cr);
    }
}

// The grass along a bank's top, from x0 to x1.
void grassTop(cairo_t* cr, double x0, double x1, double top) {
    source(cr, {92, 156, 70});
    cairo_rectangle(cr, x0, top - 3, x1 - x0, 5);
    cairo_fill(cr);
}

// The higher step of the left bank, in the bank's colours: rock with a
// stratum, a darker right face, and grass on its top.
void leftBankStep(cairo_t* cr) {
    const double face[][2] = {{kLeftStepX, kLeftStepTop}, {kLeftStepX, 165},     {kLeftStepX + 1, 171},
                              {kLeftStepX + 2, 178},      {kLeftStepX + 3, 184}, {kLeftStepX + 3, kLeftBankTop + 2}};
    cairo_move_to(cr, kPlayX0, kLeftStepTop);
    for (const auto& p : face) cairo_line_to(cr, p[0], p[1]);
    cairo_line_to(cr, kPlayX0, kLeftBankTop + 2);
    cairo_close_path(cr);
    rockWithStrata(cr, kLeftStepTop, {167.0, 177.0}, kPlayX0, kLeftStepX + 3, 2);
    // the shaded right face, one pixel wide inside its edge
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, face[0][0], face[0][1]);
    for (const auto& p : face) cairo_line_to(cr, p[0], p[1]);
    cairo_stroke(cr);
    cairo_restore(cr);
    grassTop(cr, kPlayX0, kLeftStepX, kLeftStepTop);
}

// The sky, fading to white at the horizon, with a few clouds.
void drawSky(cairo_t* cr) {
    verticalGradient(cr, kPlayY0, kSurfaceY, {140, 196, 236}, {250, 252, 255});
    cairo_paint(cr);
    source(cr, {255, 255, 255});
    const double clouds[][3] = {{300, 140, 16}, {330, 136, 12}, {420, 152, 14}, {448, 148, 18}, {500, 132, 12}};
    for (const auto& c : clouds) {
        ellipsePath(cr, c[0], c[1], c[2], c[2] * 0.45);
        cairo_fill(cr);
    }
}

// The water, and the sea floor with its patches, weeds and corals.
void drawWater(cairo_t* cr) {
    source(cr, {150, 206, 232});
    cairo_rectangle(cr, kPlayX0, kSurfaceY, kPlayX1 - kPlayX0, kWaterBottomY - kSurfaceY);
    cairo_fill(cr);
    verticalGradient(cr, kWaterBottomY, kPlayY1, {206, 178, 118}, {150, 150, 84});
    cairo_rectangle(cr, kPlayX0, kWaterBottomY, kPlayX1 - kPlayX0, kPlayY1 - kWaterBottomY);
    cairo_fill(cr);
    // green patches on the sand, then weeds (x, height, sway) and corals (x, height)
    source(cr, {104, 150, 80});
    const double patches[][3] = {{236, 338, 20}, {290, 330, 14}, {352, 342, 24}, {418, 334, 16},
                                 {470, 344, 22}, {530, 332, 18}, {566, 342, 12}};
    for (const auto& p : patches) {
        ellipsePath(cr, p[0], p[1], p[2], p[2] * 0.28);
        cairo_fill(cr);
    }
    const double weeds[][3] = {{232, 30, 5}, {247, 20, -4}, {306, 36, 6},  {318, 22, -5}, {384, 28, -6},
                               {396, 38, 5}, {452, 26, 4},  {508, 34, -5}, {521, 24, 6},  {560, 30, -4}};
    source(cr, {40, 140, 60});
    cairo_set_line_width(cr, 2);
    for (const auto& w : weeds) {
        cairo_move_to(cr, w[0], kPlayY1);
        cairo_curve_to(cr, w[0] - w[2], kPlayY1 - w[1] * 0.35, w[0] + w[2], kPlayY1 - w[1] * 0.65, w[0] - w[2] * 0.4,
                       kPlayY1 - w[1]);
        cairo_stroke(cr);
    }
    const double corals[][2] = {{262, 16}, {338, 12}, {366, 18}, {436, 14}, {486, 17}, {542, 13}};
    source(cr, {236, 126, 160});
    for (const auto& c : corals) {
        const double x = c[0], top = kPlayY1 - c[1];
        cairo_move_to(cr, x, kPlayY1 - 1);
        cairo_line_to(cr, x, top);
        cairo_move_to(cr, x, kPlayY1 - c[1] * 0.45);
        cairo_line_to(cr, x - 5, top + 2);
        cairo_move_to(cr, x, kPlayY1 - c[1] * 0.55);
        cairo_line_to(cr, x + 5, top + 1);
        cairo_stroke(cr);
        cairo_arc(cr, x, top, 1.6, 0, 2 * kPi);
        cairo_arc(cr, x - 5, top + 2, 1.4, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, x + 5, top + 1, 1.4, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// The two banks: cliffs whose rock faces run down into the water, and the
// water's surface between them.
void drawBanks(cairo_t* cr) {
    for (int side = 0; side < 2; ++side) {
        const double edge = side == 0 ? kPlayX0 : kPlayX1;
        const double x = side == 0 ? kLeftBankX : kRightBankX;
        const double top = side == 0 ? kLeftBankTop : kRightBankTop;
        const double out = side == 0 ? 1 : -1;  // toward the water
        cairo_move_to(cr, edge, top);
        cairo_line_to(cr, x, top);
        cairo_curve_to(cr, x + 4 * out, 220, x - 6 * out, 270, x - 14 * out, kWaterBottomY);
        cairo_line_to(cr, edge, kWaterBottomY);
        cairo_close_path(cr);
        rockWithStrata(cr, top, {200, 214, 229, 246, 264, 284}, edge, x + 10 * out, 3);
        // the part of the rock under water, seen through it
        cairo_set_source_rgba(cr, 150 / 255.0, 206 / 255.0, 232 / 255.0, 0.45);
        cairo_rectangle(cr, kPlayX0, kSurfaceY, kPlayX1 - kPlayX0, kWaterBottomY - kSurfaceY);
        cairo_fill(cr);
        cairo_restore(cr);
        // grass on top
        grassTop(cr, std::min(edge, x), std::max(edge, x), top);
    }
    // the water surface
    source(cr, {236, 248, 252});
    cairo_rectangle(cr, kLeftBankX, kSurfaceY, kRightBankX - kLeftBankX, 1.5);
    cairo_fill(cr);
}

// On the banks: the left bank's higher step, the palms, the bushes and the
// tower on the right.
void drawShore(cairo_t* cr) {
    leftBankStep(cr);
    palmTree(cr, 222, kLeftBankTop, 218, 146);
    bush(cr, 238, kLeftBankTop, 7);
    bush(cr, 254, kLeftBankTop, 6);
    // a small grey tower at the right edge of the right bank
    source(cr, {150, 152, 158});
    cairo_rectangle(cr, 563, 150, 14, kRightBankTop - 150);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 562 + 6 * i, 144, 4, 7);
        cairo_fill(cr);
    }
    source(cr, {60, 60, 70});
    cairo_rectangle(cr, 568, 158, 4, 7);
    cairo_fill(cr);
    palmTree(cr, 548, kRightBankTop, 544, 130);
    bush(cr, 534, kRightBankTop, 6);
    bush(cr, 556, kRightBankTop, 7);
}

// The water scene on the screen, clipped to it.
void drawScene(cairo_t* cr) {
    cairo_save(cr);
    cairo_rectangle(cr, kPlayX0, kPlayY0, kPlayX1 - kPlayX0, kPlayY1 - kPlayY0);
    cairo_clip(cr);
    drawSky(cr);
    drawWater(cr);
    drawBanks(cr);
    drawShore(cr);
    cairo_restore(cr);
}

}  // namespace

std::vector<std::uint8_t> drawBackground() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kBackgroundWidth, kBackgroundHeight);
    cairo_t* cr = cairo_create(s);
    drawFace(cr);
    drawScene(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);

    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(kBackgroundWidth) * kBackgroundHeight * 3);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kBackgroundHeight; ++y) {
        for (int x = 0; x < kBackgroundWidth; ++x) {
            std::uint32_t v = 0;
            const unsigned char* p =
                data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4;
            std::copy_n(p, 4, reinterpret_cast<unsigned char*>(&v));
            rgb.push_back(static_cast<std::uint8_t>(v >> 16));
            rgb.push_back(static_cast<std::uint8_t>(v >> 8));
            rgb.push_back(static_cast<std::uint8_t>(v));
        }
    }
    cairo_surface_destroy(s);
    return rgb;
}

}  // namespace picturegen
