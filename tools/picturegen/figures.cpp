#include "figures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace picturegen {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

int boxWidth(const Box& b) { return b.x1 - b.x0 + 1; }
int boxHeight(const Box& b) { return b.y1 - b.y0 + 1; }

// Where Pen::pixels must centre a mark as large as the box so that the mark
// starts at the box's top-left corner: the middle pixel of each side, the
// left or upper one of two.
Pt markCentre(const Box& b) {
    const int midX = b.x0 + (boxWidth(b) - 1) / 2, midY = b.y0 + (boxHeight(b) - 1) / 2;
    return {midX + 0.5, midY + 0.5};
}

// ---------------------------------------------------------------------------
// The porter: a small man with a big round head and thin limbs, seen from the
// front. A pose places his joints as fractions of the box he fills (0 at the
// box's left or top edge, 1 at its right or bottom edge), so one pose serves
// boxes of slightly different sizes; his head radius and limb widths are in
// pixels.

struct PorterPose {
    Pt head;  // centre of the head
    Pt neck, hip;
    Pt elbowA, handA, elbowB, handB;  // A: the arm on the picture's left
    Pt kneeA, footA, kneeB, footB;
    double toeA, toeB;         // which way each foot points: -1 left, +1 right
    double handR = 1.3;        // radius of the hands
    bool openHands = true;     // open hands, fingers up; otherwise limp round hands
    bool pointedToes = false;  // feet off the ground, toes pointing down and out
};

constexpr double kHeadR = 5.6;
constexpr double kLegWidth = 2.4;
constexpr double kArmWidth = 2.0;
constexpr double kBodyWidth = 5.6;

// clang-format off
// Landed on a turtle, knees a little bent, hands up under the parcel's ends.
constexpr PorterPose kStand{{0.50, 0.31}, {0.50, 0.50}, {0.50, 0.74},
                            {0.14, 0.40}, {0.07, 0.05}, {0.86, 0.40}, {0.93, 0.05},
                            {0.40, 0.87}, {0.34, 0.97}, {0.60, 0.87}, {0.66, 0.97}, -1, 1};
// In mid-jump, arms up and legs spread: both legs flung out wide to the
// sides alike, a little bent at the knee, off the ground with the toes
// pointing down and out, like a star jump.
constexpr PorterPose kJump{{0.50, 0.27}, {0.50, 0.45}, {0.50, 0.66},
                           {0.20, 0.34}, {0.09, 0.05}, {0.80, 0.34}, {0.91, 0.05},
                           {0.22, 0.79}, {0.16, 0.95}, {0.78, 0.79}, {0.84, 0.95}, -1, 1,
                           1.3, true, true};
// On the bank, standing straight, arms raised for the next parcel.
// His legs are as long for his body as in the jumps, so that alone on the
// bank he is plainly the same man.
constexpr PorterPose kReach{{0.50, 0.27}, {0.50, 0.45}, {0.50, 0.64},
                            {0.16, 0.29}, {0.08, 0.04}, {0.84, 0.29}, {0.92, 0.04},
                            {0.44, 0.81}, {0.38, 0.97}, {0.56, 0.81}, {0.62, 0.97}, -1, 1};
// Handing the parcel over at the far end: stepping toward the receiver, the
// body leaning forward over the front leg and the back leg stretched out
// behind, both arms held out forward at full length, the open hands under
// the parcel's bottom corners, so that without the parcel they stay held
// out, open, as just after the push that gave it away.
constexpr PorterPose kLift{{0.38, 0.32}, {0.46, 0.52}, {0.33, 0.72},
                           {0.55, 0.30}, {0.70, 0.04}, {0.74, 0.36}, {0.96, 0.04},
                           {0.19, 0.85}, {0.04, 0.96}, {0.55, 0.83}, {0.58, 0.96}, -1, 1};
// Fallen into the water, sinking: his arms flung up and out to both sides,
// reaching for the surface, his legs hanging together, bent a little at the
// knee, the toes pointing down.
constexpr PorterPose kSink{{0.50, 0.535}, {0.50, 0.615}, {0.50, 0.78},
                           {0.22, 0.58}, {0.07, 0.49}, {0.78, 0.58}, {0.93, 0.49},
                           {0.44, 0.88}, {0.42, 0.98}, {0.56, 0.88}, {0.54, 0.98}, -1, 1, 1.3, true, true};
// clang-format on

void drawPorter(Pen& pen, const PorterPose& p, double w, double h, bool carrying) {
    auto at = [w, h](Pt f) { return Pt{f.x * w, f.y * h}; };
    const Pt neck = at(p.neck), hip = at(p.hip), head = at(p.head);
    const Pt footA = at(p.footA), footB = at(p.footB);
    pen.colour(kInk);
    // legs and feet
    pen.line({hip, at(p.kneeA), footA}, kLegWidth);
    pen.line({hip, at(p.kneeB), footB}, kLegWidth);
    const double toeRun = p.pointedToes ? 1.3 : 2.5, toeDrop = p.pointedToes ? 2.2 : 0;
    pen.line({footA, {footA.x + toeRun * p.toeA, footA.y + toeDrop}}, 2.2);
    pen.line({footB, {footB.x + toeRun * p.toeB, footB.y + toeDrop}}, 2.2);
    // body, belt and arms
    pen.line({neck, hip}, kBodyWidth);
    pen.line({neck, head}, kLegWidth);
    pen.colour(kShade);
    const Pt belt{hip.x + 0.2 * (neck.x - hip.x), hip.y + 0.2 * (neck.y - hip.y)};
    pen.line({{belt.x - 1.5, belt.y}, {belt.x + 1.5, belt.y}}, 1.0);
    pen.colour(kInk);
    const Pt shoulder{neck.x, neck.y + 1};
    pen.line({shoulder, at(p.elbowA), at(p.handA)}, kArmWidth);
    pen.line({shoulder, at(p.elbowB), at(p.handB)}, kArmWidth);
    if (p.openHands) {
        // an open palm seen from the front, fingers together pointing up; under
        // the parcel the thumb stands raised on the side toward his head, and
        // with the hands empty it lies relaxed against the palm, whose
        // fingertips round off, so that the empty hands read as open and at
        // ease, neither fists nor spread to catch. Each mark keeps its outer
        // edges where the round hand had them, so that it grows only inward
        // and the figure fills its box with the same scale, and the empty
        // hand is the carrying hand less a few pixels.
        const Pt a = at(p.handA), b = at(p.handB);
        if (carrying) {
            pen.pixels({a.x + 1, a.y + 1}, {"###..", "###..", "###.#", "#####", ".##.."});
            pen.pixels({b.x - 1, b.y + 1}, {"..###", "..###", "#.###", "#####", "..##."});
        } else {
            pen.pixels({a.x + 1, a.y + 1}, {"##...", "###..", "###..", "####.", ".##.."});
            pen.pixels({b.x - 1, b.y + 1}, {"...##", "..###", "..###", ".####", "..##."});
        }
    } else {
        pen.disc(at(p.handA), p.handR);
        pen.disc(at(p.handB), p.handR);
    }
    // the big round head with two light eyes, one pixel each, the same face
    // in every picture
    pen.disc(head, kHeadR);
    pen.colour(kWhite);
    pen.pixels(head, {"#...#"});
}

// The parcel: a rounded oblong box tied with a light string, between the
// corners (x0, y0) and (x1, y1).
void drawParcel(Pen& pen, double x0, double y0, double x1, double y1) {
    pen.colour(kInk);
    pen.roundRect(x0, y0, x1, y1, 2.5);
    // the string, once along and once across, two pixels wide each, so that
    // it is a bold cross on the box's face
    const double midX = std::round((x0 + x1) / 2), midY = std::round((y0 + y1) / 2);
    pen.colour(kWhite);
    pen.roundRect(x0 + 2, midY - 1, x1 - 2, midY + 1, 0);
    pen.roundRect(midX - 1, y0 + 2, midX + 1, y1 - 2, 0);
}

struct PorterPicture {
    int index;
    const PorterPose* pose;
    Box parcel;  // where the parcel lies in the carrying picture, pixels
};

// The porter's pose in each column, and where the parcel he carries lies. The
// porter himself fills the box of the empty-handed picture of the column.
// clang-format off
constexpr PorterPicture kPorterPictures[] = {
    {1, &kReach, {12, 33, 24, 33}},
    {2, &kJump, {4, 31, 3, 13}},
    {3, &kStand, {1, 34, 1, 9}},
    {4, &kJump, {6, 30, 3, 13}},
    {5, &kStand, {4, 32, 7, 17}},
    {6, &kJump, {5, 29, 2, 11}},
    {7, &kStand, {5, 33, 3, 13}},
    {8, &kJump, {5, 30, 1, 11}},
    {9, &kStand, {3, 33, 1, 10}},
    {10, &kJump, {4, 30, 1, 12}},
    {11, &kLift, {26, 42, 2, 10}},
};
// clang-format on

// The helper at the upper left, up on the bank behind the porter, seen from
// the side and facing right: a man in the porter's line weights standing
// with his feet apart, bent over at the hips with his back straight, his
// near arm, which hides the far one, held straight down and its open hand
// resting on the top of the parcel he has lowered onto the porter; nothing
// else of him touches the porter or the parcel. He stands on the rock step of the
// background, whose top edge the picture draws as a thin line under his
// feet, so that he stands on something in the picture alone too. Drawn in
// picture pixels; his back heel reaches the picture's left edge and his head
// its top row.
constexpr Box kHelperBox{0, 24, 3, 30};

// The helper's joints, in picture pixels. Back: his leg toward the
// picture's left, behind him; front: the other.
struct HelperPose {
    Pt ledge;  // the middle of the ledge's top edge under his feet
    Pt hip;
    Pt kneeBack, ankleBack, kneeFront, ankleFront;
    Pt heelBack, toeBack, heelFront, toeFront;  // his feet, flat
    Pt beltBack, beltFront;
    Pt shoulder, head, wrist;
    Pt palm;  // the middle of the open hand laid on the parcel
    Pt nose, eye;
};

constexpr HelperPose kHelper{
    .ledge = {4.5, 30.5},
    .hip = {4.0, 18.6},
    .kneeBack = {2.4, 23.8},
    .ankleBack = {1.2, 28.2},
    .kneeFront = {5.4, 23.8},
    .ankleFront = {6.2, 28.2},
    .heelBack = {0.3, 28.6},
    .toeBack = {2.6, 28.6},
    .heelFront = {5.8, 28.6},
    .toeFront = {8.4, 28.6},
    .beltBack = {3.4, 17.0},
    .beltFront = {5.8, 16.0},
    .shoulder = {10.0, 12.6},
    .head = {12.4, 7.3},
    .wrist = {15.4, 21.8},
    .palm = {16.5, 22.5},
    .nose = {16.4, 8.0},
    .eye = {14.4, 6.5},
};

void drawHelper(Pen& pen) {
    const HelperPose& p = kHelper;
    pen.colour(kInk);
    // the top edge of the ledge he stands on, one thin line under his feet
    pen.pixels(p.ledge, {"#########"});
    // legs apart and straight, feet flat and pointing right, the back heel at
    // the picture's edge
    pen.line({p.hip, p.kneeBack, p.ankleBack}, 2.2);
    pen.line({p.hip, p.kneeFront, p.ankleFront}, 2.2);
    pen.line({p.heelBack, p.toeBack}, 1.6);
    pen.line({p.heelFront, p.toeFront}, 1.6);
    // the back straight and bent forward over the parcel, the head forward
    // on its neck
    pen.line({p.hip, p.shoulder}, 3.6);
    pen.line({p.shoulder, p.head}, 2.0);
    pen.colour(kShade);
    pen.line({p.beltBack, p.beltFront}, 1.0);
    pen.colour(kInk);
    // seen from the side his near arm hides the far one: one arm held
    // straight down to the parcel's top, the hand laid open and flat on it,
    // fingers forward
    pen.line({p.shoulder, p.wrist}, 2.4);
    pen.pixels(p.palm, {"####..", "######"});
    pen.disc(p.head, 4.2);
    pen.ellipse(p.nose, 1.2, 1.0, 0);
    pen.colour(kWhite);
    pen.pixels(p.eye, {"#"});
}

const PorterPicture& porterPicture(int index) {
    for (const PorterPicture& p : kPorterPictures)
        if (p.index == index) return p;
    throw std::runtime_error("no porter pose for picture " + std::to_string(index));
}

Figure porterFigure(int index, bool carrying) {
    const PorterPicture& pp = porterPicture(index);
    const PorterPose pose = *pp.pose;
    const Box body = drawingEntry("Indietro", index).extent;
    const double w = boxWidth(body), h = boxHeight(body);
    Figure f;
    f.elements.push_back({[pose, w, h, carrying](Pen& pen) { drawPorter(pen, pose, w, h, carrying); }, body});
    if (carrying) {
        const Box b = pp.parcel;
        f.elements.push_back(
            {[b](Pen& pen) { drawParcel(pen, b.x0, b.y0, b.x1 + 1, b.y1 + 1); }, b, Element::Place::Pixels});
        if (index == 1) f.elements.push_back({drawHelper, kHelperBox, Element::Place::Pixels});
    }
    return f;
}

// Leaning out from the last turtle toward the receiver, drawn in outline:
// seen from the side, the back leg stretched out behind him and the front
// knee bent, his body leaning forward, his near arm reaching out straight to
// the parcel that he holds at arm's length, clear of his head; his face is a
// single eye. Drawn in units of its box.
void drawHandOver(Pen& pen, double w, double h) {
    auto at = [w, h](Pt f) { return Pt{f.x * w, f.y * h}; };
    const Pt hip = at({0.24, 0.68}), neck = at({0.38, 0.42}), head = at({0.35, 0.20});
    pen.colour(kInk);
    pen.line({hip, at({0.12, 0.82}), at({0.02, 0.96})}, kLegWidth);  // back leg
    pen.line({at({0.02, 0.96}), at({0.10, 0.96})}, 2.2);
    pen.line({hip, at({0.38, 0.80}), at({0.34, 0.97})}, kLegWidth);  // front leg
    pen.line({at({0.34, 0.97}), at({0.42, 0.97})}, 2.2);
    pen.line({neck, hip}, kBodyWidth);
    pen.line({neck, head}, kLegWidth);
    pen.line({at({0.40, 0.45}), at({0.53, 0.40}), at({0.66, 0.33})}, kArmWidth);
    pen.disc(at({0.67, 0.33}), 1.4);
    pen.disc(head, kHeadR);
    drawParcel(pen, 0.68 * w, 0.05 * h, w, 0.40 * h);
    pen.colour(kWhite);
    pen.pixels({head.x + 2.5, head.y - 1}, {"#"});
}

Figure handOverFigure() {
    const Box box = drawingEntry("Omino", 12).extent;
    const double w = boxWidth(box), h = boxHeight(box);
    Figure f;
    f.elements.push_back({[w, h](Pen& pen) { drawHandOver(pen, w, h); }, box, Element::Place::Fit, true});
    return f;
}

// ---------------------------------------------------------------------------
// The fallen porter under a turtle, seen through the water: the surface is
// a wavy line across the picture, the parcel he carried floats level on it,
// the same box as in his hands, and under it he sinks tipped to one side with
// his arms spread up toward it and his legs hanging, a column of bubbles rising from his head to the
// surface, each apart from the next and larger than the one below. Places
// are fractions of the box; each bubble is a small ring of whole pixels.

enum class BubbleSize { Small, Middle, Large };
struct Bubble {
    Pt at;
    BubbleSize size;
};
constexpr Bubble kBubbles[] = {
    {{0.52, 0.405}, BubbleSize::Small},
    {{0.46, 0.325}, BubbleSize::Middle},
    {{0.52, 0.235}, BubbleSize::Large},
};

void drawBubble(Pen& pen, Pt c, BubbleSize size) {
    pen.colour(kInk);
    switch (size) {
    case BubbleSize::Small: pen.pixels(c, {".#.", "#.#", ".#."}); break;
    case BubbleSize::Middle: pen.pixels(c, {".##.", "#..#", "#..#", ".##."}); break;
    case BubbleSize::Large: pen.pixels(c, {".###.", "#...#", "#...#", "#...#", ".###."}); break;
    }
}

// The water's surface: a thin line waving across the whole picture, a crest
// every kWaveLength pixels, on which the parcel's bottom rests.
constexpr double kSurface = 0.145;  // fraction of the box's height
constexpr double kWaveLength = 7.0;

void drawSurface(Pen& pen, double w, double h) {
    pen.colour(kInk);
    const double y = kSurface * h;
    for (double x = 0; x < w; x += 0.5) {
        const double x2 = std::min(w, x + 0.5);
        pen.line({{x, y - 1.1 * std::sin(2 * std::numbers::pi * x / kWaveLength)},
                  {x2, y - 1.1 * std::sin(2 * std::numbers::pi * x2 / kWaveLength)}},
                 1.2);
    }
}

// How far the sinking porter is tipped, degrees, about his head: his legs
// trail to one side, so that he hangs in the water rather than stands.
constexpr double kSinkTilt = 20;

Figure fallFigure(const DrawingEntry& s) {
    const double w = boxWidth(s.extent), h = boxHeight(s.extent);
    Figure f;
    f.elements.push_back({[w, h](Pen& pen) {
                              drawSurface(pen, w, h);
                              drawParcel(pen, 0.24 * w, 0, 0.76 * w, (kSurface - 0.01) * h);
                              for (const Bubble& b : kBubbles) drawBubble(pen, {b.at.x * w, b.at.y * h}, b.size);
                              cairo_save(pen.cr());
                              const Pt head{kSink.head.x * w, kSink.head.y * h};
                              cairo_translate(pen.cr(), head.x, head.y);
                              cairo_rotate(pen.cr(), kSinkTilt * kDeg);
                              cairo_translate(pen.cr(), -head.x, -head.y);
                              drawPorter(pen, kSink, w, h, false);
                              cairo_restore(pen.cr());
                          },
                          s.extent});
    return f;
}

// ---------------------------------------------------------------------------
// The receiver on the right bank: a tall man seen from the side, facing left,
// with a big head under a cap, a short neck, a slim body and legs apart, in
// the porter's line weights. His body is the same in both pictures; while he
// waits both arms reach forward and down, and once he has the parcel he holds
// it up behind his back and steps off to the left. Drawn in picture pixels.

constexpr Box kReceiverBody{15, 48, 3, 43};

// The receiver's joints, in picture pixels. A leg runs from the hip by its
// knee to its ankle; its foot from the heel to the toe, pointing forward.
struct ReceiverLeg {
    Pt knee, ankle, heel, toe;
};
struct ReceiverStance {
    ReceiverLeg front, back;
};
// The arm seen from the side, which hides the other: from the shoulder by
// the elbow to the wrist, and the middle of the open hand's mark.
struct ReceiverArm {
    Pt shoulder, elbow, wrist, palm;
};
struct ReceiverPose {
    Pt hip;
    Pt neckTop, neckBase, waist;  // the neck, then the tunic down to the waist
    Pt chest;                     // the middle of the rounded chest and belly
    Pt beltBack, beltFront;
    Pt head;
    Pt nose, eye;
    Pt capPeak, capBrow;  // the cap's peak, from its tip back to the brow
};

constexpr ReceiverPose kReceiver{
    .hip = {33, 32},
    .neckTop = {31, 18},
    .neckBase = {32.5, 24},
    .waist = {33, 31.5},
    .chest = {31.2, 27.4},
    .beltBack = {30.5, 30.5},
    .beltFront = {35.5, 30.5},
    .head = {30, 11.8},
    .nose = {21.8, 13.6},
    .eye = {24.5, 11},
    .capPeak = {19.0, 7.6},
    .capBrow = {29, 7.2},
};
// While he waits: the front leg stepped out forward, feet pointing left.
constexpr ReceiverStance kReceiverApart{
    .front = {.knee = {28, 37}, .ankle = {22, 42.5}, .heel = {22, 42.5}, .toe = {16, 42.5}},
    .back = {.knee = {40, 37}, .ankle = {47.5, 42.5}, .heel = {47.5, 42.5}, .toe = {42, 42.5}},
};
// Walking off to the left with the parcel: the front knee bent forward
// ahead of him, the back leg stretched out behind.
constexpr ReceiverStance kReceiverStriding{
    .front = {.knee = {25.5, 35.5}, .ankle = {22, 42.5}, .heel = {22, 42.5}, .toe = {16, 42.5}},
    .back = {.knee = {37.5, 37}, .ankle = {41, 42.5}, .heel = {41.5, 42.5}, .toe = {36, 42.5}},
};

enum class ReceiverLegs { Apart, Striding };

void drawReceiverLeg(Pen& pen, const ReceiverLeg& leg) {
    pen.line({kReceiver.hip, leg.knee, leg.ankle}, kLegWidth);
    pen.line({leg.heel, leg.toe}, 2.2);
}

void drawReceiverBody(Pen& pen, ReceiverLegs legs) {
    const ReceiverPose& p = kReceiver;
    const ReceiverStance& stance = legs == ReceiverLegs::Apart ? kReceiverApart : kReceiverStriding;
    pen.colour(kInk);
    drawReceiverLeg(pen, stance.front);
    drawReceiverLeg(pen, stance.back);
    // neck, and a slim tunic in a slightly tinted dark
    pen.line({p.neckTop, p.neckBase}, 2.6);
    pen.colour(kNavy);
    pen.line({p.neckBase, p.waist}, kBodyWidth + 0.4);
    // his chest and belly rounded out in front, toward the left, the back flat
    pen.ellipse(p.chest, 3.2, 4.0, 0);
    pen.colour(kShade);
    pen.line({p.beltBack, p.beltFront}, 1.0);
    // big head with a nose and a cap whose peak points forward
    pen.colour(kInk);
    pen.disc(p.head, 8.4);
    pen.ellipse(p.nose, 2.2, 1.9, 0);
    pen.colour(kShade);
    pen.dome(30.5, 7.2, 8.2, 4.2);
    pen.line({p.capPeak, p.capBrow}, 1.6);
    pen.colour(kWhite);
    pen.pixels(p.eye, {"#"});
}

// While he waits: seen from the side, his near arm hides the far one, so
// that one thick arm leaves the shoulder, bends a little at the elbow and
// reaches forward and well down toward the porter, ending in one large open
// hand, palm forward, the thumb raised and the fingers together pointing at
// the porter, ready to take the parcel; nothing else sticks out in front of
// him. The hand stays under the parcel the porter holds out to him; his head
// stays clear of it, so he does not lean.
constexpr Box kReceiverReach{11, 33, 22, 40};
constexpr ReceiverArm kReceiverReaching{
    .shoulder = {31.5, 24.5}, .elbow = {27.0, 29.0}, .wrist = {19.0, 32.0}, .palm = {15.5, 32.5}};

void drawReceiverReach(Pen& pen) {
    const ReceiverArm& arm = kReceiverReaching;
    pen.colour(kInk);
    pen.line({arm.shoulder, arm.elbow, arm.wrist}, kLegWidth + 1.2);
    // the open hand, as big as the porter's head is wide, held out palm up
    // to take the parcel: the thumb up, the palm, and the four fingers
    // together pointing forward, their tips curled up
    pen.pixels(arm.palm, {"#...##...", "#...##...", "##.#####.", "#########", ".#######.", "..#####..", "...###..."});
}

// The parcel held up behind his back: it rides level against his back,
// below his head, and his near arm, bent back at the elbow by his side,
// holds it up from below with the flat palm of his hand under its bottom;
// the far arm is hidden behind him.
constexpr Box kReceiverCarry{30, 58, 3, 43};
constexpr ReceiverArm kReceiverCarrying{
    .shoulder = {35.0, 25.5}, .elbow = {39.0, 35.0}, .wrist = {46.0, 29.5}, .palm = {46.0, 28.5}};

void drawReceiverParcel(Pen& pen) { drawParcel(pen, 37.5, 17.5, 59, 28); }

void drawReceiverCarry(Pen& pen) {
    const ReceiverArm& arm = kReceiverCarrying;
    pen.colour(kNavy);
    pen.disc(arm.shoulder, 2.6);
    pen.colour(kInk);
    pen.line({arm.shoulder, arm.elbow, arm.wrist}, 2.8);
    // the palm flat under the parcel, the whole hand against its bottom; the
    // light edge along the palm's top keeps the hand apart from the box
    pen.pixels(arm.palm, {"#######", ".#####."});
}

Figure receiverFigure(int index) {
    Figure f;
    if (index == 1) f.elements.push_back({drawReceiverParcel, kReceiverCarry, Element::Place::Pixels});
    const ReceiverLegs legs = index == 0 ? ReceiverLegs::Apart : ReceiverLegs::Striding;
    f.elements.push_back({[legs](Pen& pen) { drawReceiverBody(pen, legs); }, kReceiverBody, Element::Place::Pixels});
    if (index == 0)
        f.elements.push_back({drawReceiverReach, kReceiverReach, Element::Place::Pixels});
    else
        f.elements.push_back({drawReceiverCarry, kReceiverCarry, Element::Place::Pixels});
    return f;
}

// ---------------------------------------------------------------------------
// Turtles: a domed shell with scutes, flippers, a short tail and a head on a
// long neck. Drawn facing left in turtle units (about a pixel each; shell
// bottom at y = 0); turtles that face right are mirrored.

// The domed shell over its rim, seen from the side, with the scute lines
// running over the dome down to the rim: `lines` is the pen width of the
// middle ones, `sideLines` of the two toward the ends, both wider where the
// turtle is drawn smaller so that they stay whole.
void drawDome(Pen& pen, double lines, double sideLines) {
    pen.colour(kInk);
    pen.dome(0, 0, 13, 10);
    pen.roundRect(-14, -1.5, 14, 1.8, 1.5);
    pen.colour(kShade);
    pen.line({{-8.5, -1.6}, {-6, -6.5}, {0, -8}, {6, -6.5}, {8.5, -1.6}}, lines);
    pen.line({{0, -8}, {0, -1.6}}, lines);
    pen.line({{-6, -6.5}, {-11, -3.5}}, sideLines);
    pen.line({{6, -6.5}, {11, -3.5}}, sideLines);
}

void drawShell(Pen& pen) {
    pen.colour(kInk);
    // the flippers both swept back under the rim, paddling, as a turtle lies
    // afloat; the front one clear of the neck
    pen.ellipse({-7, 3.2}, 5.0, 2.0, 28);  // front flipper
    pen.ellipse({9, 3.0}, 4.2, 1.8, 28);   // rear flipper
    pen.polygon({{12.5, -1.5}, {17, 0.5}, {12.5, 1.5}});
    drawDome(pen, 1.1, 1.0);
}

enum class HeadPose { Lowered, Raised };

// The neck starts at (0, 0), inside the front of the shell.
void drawHead(Pen& pen, HeadPose pose) {
    pen.colour(kInk);
    if (pose == HeadPose::Lowered) {
        // resting afloat: the neck reaching forward and a little down from
        // the shell's rim, the head at its end dipped under the water, its
        // nose tipped down
        pen.line({{0, 0}, {-4.5, 1.5}}, 3.2);
        pen.ellipse({-7.0, 4.5}, 3.4, 2.6, 40);
        pen.colour(kWhite);
        pen.pixels({-7.6, 3.8}, {"#"});
    } else {
        pen.line({{0, 0}, {-3, -3.5}, {-5, -8}}, 3.6);
        pen.ellipse({-7.5, -10.5}, 4.3, 3.0, -12);
        pen.colour(kWhite);
        pen.disc({-8.8, -11.3}, 0.75);
    }
}

// The turtle diving head first: the resting turtle seen from the side, its
// domed shell and scutes as afloat, the neck stretched out straight ahead of
// the rim with the head leading, the front flipper swept back along the belly
// as at the end of a stroke, and the back of the shell sloping down to the
// rim with nothing behind it. Drawn level and facing left, in turtle units;
// the picture tips it head first, so that the dome stays on its upper side
// and the flat rim faces down, and it cannot be taken for a turtle on its
// back.
void drawDivingTurtle(Pen& pen) {
    pen.colour(kInk);
    // the front flipper as afloat, swept back under the front of the rim
    // along the belly as at the end of a stroke, well behind the head
    pen.ellipse({-7, 3.2}, 5.0, 2.0, 28);
    // no rear flipper or tail: tipped, they stood out beside the back of the
    // rim as a second, forked end that read as jaws; the back end is the
    // shell's own end, sloping down to the rim
    // the neck straight out from the front of the rim, the head at its end
    // plainly wider than the neck, its nose leading
    pen.line({{-11, -0.2}, {-15.0, -0.4}}, 4.0);
    pen.ellipse({-18.0, -0.5}, 4.2, 3.2, 0);
    // the back of the shell sloping down to the rim's end, leaving no notch
    // there between dome and rim
    pen.polygon({{8.0, -7.0}, {13.0, -3.2}, {14.0, -1.5}, {8.0, -1.5}});
    drawDome(pen, 1.5, 1.4);
    // the dome's lower edge drawn along the top of the rim, so that tipped
    // and small the shell still reads as a dome over a flat belly
    pen.line({{-12.0, -1.2}, {9.5, -1.2}}, 1.2);
    pen.colour(kWhite);
    pen.pixels({-19.2, -1.3}, {"#"});
}

void mirrorIf(Pen& pen, bool facesRight) {
    if (facesRight) cairo_scale(pen.cr(), -1, 1);
}

// Where each turtle's shell and head lie, in pixels of its pictures. The
// shell keeps its place between rest and head-up so that only the neck moves.
struct TurtlePictures {
    bool facesRight;
    Box shellRest, headRest;     // pose 0: head lowered into the water
    Box shellUp, headUp;         // pose 1: neck stretched up, head raised
    int surface;                 // pose 0: the top row of the water line the head dips below
    double diveTilt;             // pose 2: degrees the turtle is tipped head first
    std::vector<Box> underFeet;  // poses 0 and 1: where the porter's feet stand on the shell, its light edge left out
};

// clang-format off
const TurtlePictures kTurtles[5] = {
    {false, {12, 38, 5, 22}, {8, 19, 19, 28}, {12, 38, 5, 22}, {1, 16, 1, 15}, 23, 42, {}},
    {false, {13, 39, 4, 20}, {9, 20, 17, 28}, {14, 40, 6, 22}, {3, 18, 2, 16}, 23, 44, {}},
    {false, {12, 39, 6, 23}, {8, 19, 20, 29}, {12, 39, 6, 23}, {2, 16, 1, 16}, 25, 50, {{20, 20, 5, 5}}},
    {true,  {1, 27, 6, 23}, {21, 32, 19, 28}, {1, 27, 6, 23}, {24, 38, 0, 15}, 24, 47, {{11, 13, 5, 5}}},
    {true,  {0, 26, 10, 26}, {20, 32, 22, 31}, {0, 26, 10, 26}, {23, 36, 2, 19}, 27, 46, {}},
};
// clang-format on

Figure turtleFigure(int turtle, int pose, const Box& extent) {
    const TurtlePictures& t = kTurtles[turtle - 1];
    const bool right = t.facesRight;
    Figure f;
    if (pose == 2) {
        // the turtle fills the whole box; tipped head first it leaves the
        // box's corner above its back free, where two bubbles rise from the
        // dome toward the surface, the larger one higher, apart from the
        // smaller one below it and from the shell
        const double tilt = t.diveTilt;
        f.elements.push_back({[right, tilt](Pen& pen) {
                                  mirrorIf(pen, right);
                                  cairo_rotate(pen.cr(), -tilt * kDeg);
                                  drawDivingTurtle(pen);
                              },
                              extent});
        const double column = right ? extent.x1 - 1.5 : extent.x0 + 1.5;
        f.elements.push_back({[column, top = extent.y0](Pen& pen) {
                                  drawBubble(pen, {column, top + 1.5}, BubbleSize::Middle);
                                  drawBubble(pen, {column, top + 6.5}, BubbleSize::Small);
                              },
                              extent, Element::Place::Pixels});
        return f;
    }
    const HeadPose head = pose == 0 ? HeadPose::Lowered : HeadPose::Raised;
    f.bareEdges = t.underFeet;
    f.elements.push_back({[right, head](Pen& pen) {
                              mirrorIf(pen, right);
                              drawHead(pen, head);
                          },
                          pose == 0 ? t.headRest : t.headUp});
    f.elements.push_back({[right](Pen& pen) {
                              mirrorIf(pen, right);
                              drawShell(pen);
                          },
                          pose == 0 ? t.shellRest : t.shellUp});
    if (pose == 0) {
        // the water's surface: a thin wavy line running level across the
        // whole turtle at the height of its neck, so that the shell is seen
        // afloat on it and the dipped head under it; one pixel a column, a
        // crest every six
        constexpr std::array<std::string_view, 3> kWave = {".##...", "#..#..", "....##"};
        const Box& e = extent;
        std::array<std::string, 3> rows;
        for (int x = e.x0; x <= e.x1; ++x)
            for (std::size_t r = 0; r < rows.size(); ++r)
                rows[r] += kWave[r][static_cast<std::size_t>((x - e.x0) % static_cast<int>(kWave[r].size()))];
        const Box wave{e.x0, e.x1, t.surface, t.surface + 2};
        f.elements.push_back(
            {[rows, at = markCentre(wave)](Pen& pen) {
                 pen.colour(kInk);
                 pen.pixels(at, {std::string_view(rows[0]), std::string_view(rows[1]), std::string_view(rows[2])});
             },
             wave, Element::Place::Pixels});
    }
    return f;
}

// A small turtle facing right with its head raised, pure black, drawn pixel
// by pixel: a domed shell over its rim, parted from it by a line left
// see-through, two flippers, and a short neck bent up and forward to a head
// with a see-through eye.
constexpr std::array<std::string_view, 18> kLifeMark = {
    ".................####.", "................######", "................###.##", "................######",
    "................####..", "...............####...", "......######...###....", "....##########.###....",
    "...############.##....", "..###############.....", ".################.....", ".################.....",
    ".#..............##....", "##################....", "..################....", "..###..........####...",
    ".###............####..", "###..............###..",
};

Figure lifeFigure(const Box& extent) {
    Figure f;
    f.twoColour = true;
    f.fringe = false;
    f.elements.push_back({[centre = markCentre(extent)](Pen& pen) {
                              pen.colour(kBlack);
                              pen.pixels(centre, kLifeMark);
                          },
                          extent, Element::Place::Pixels});
    return f;
}

// ---------------------------------------------------------------------------
// Fish: one small dark fish swimming up its lane toward the turtle above,
// nose first. Lanes 1 to 3 climb to the right, lanes 4 and 5 to the left.
// The fish is the same in every frame.

// In boxes this small a drawn and scaled fish shrinks its fork, fin and eye
// to lone pixels, so the fish is laid pixel by pixel, nose to the right: a blunt head, a
// body five rows deep, the tail's two lobes spread into a clear fork, a fin
// on the back, a light eye ringed with ink near the nose and the gill slit
// behind it. '#' is ink, 'g' the gill's shade, 'o' the light eye. The body
// grows by repeating one of its columns to fill a wider box. Boxes eight
// and nine rows high take the taller fish, whose fork spreads wider (the
// eight-row one without the last tip of its lower lobe); lower boxes take
// the seven-row fish, which in a box of six rows loses a row of its belly.
constexpr int kSlimHeight = 9;
// Boxes up to kSlimRiseMost rows taller take the same laid fish tilted nose up.
constexpr int kSlimRiseMost = 2;
constexpr int kSlimTailRoot = 5;   // the first column of the body behind the tail
constexpr int kSlimFinColumn = 8;  // the back fin's first column
constexpr int kSlimBellyRow = 4;
struct SlimFish {
    std::span<const std::string_view> rows;
    int bodyColumn;  // the column repeated to widen the body
    int dropRow;     // a row left out, or -1
};
constexpr std::array<std::string_view, 7> kSlimFish7 = {
    "###....###.....",  //
    ".###..#######..",  //
    "..##.#####g#o#.",  //
    "...#######g####",  //
    "..##.#########.",  //
    ".###..#######..",  //
    "###............",
};
constexpr std::array<std::string_view, 9> kSlimFish9 = {
    "##......##.....",  //
    "###....###.....",  //
    ".###..########.",  //
    "..##.#####g#o##",  //
    "...#######g####",  //
    "..##.##########",  //
    ".###..#######..",  //
    "###............",  //
    "##.............",
};

SlimFish slimFish(const Box& extent) {
    const int h = boxHeight(extent);
    if (h >= 9) return {kSlimFish9, 11, -1};
    if (h == 8) return {std::span(kSlimFish9).first(8), 11, -1};
    return {kSlimFish7, 8, h < 7 ? kSlimBellyRow : -1};
}

// The slim fish's rows for a box, in one colour of the mark: each row keeps
// the pixels marked `c`.
std::vector<std::string> slimFishRows(const Box& extent, bool climbsLeft, char c) {
    const SlimFish fish = slimFish(extent);
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < fish.rows.size(); ++r) {
        if (static_cast<int>(r) == fish.dropRow) continue;
        std::string row(fish.rows[r]);
        const int extra = boxWidth(extent) - static_cast<int>(row.size());
        const auto body = static_cast<std::size_t>(fish.bodyColumn);
        if (extra >= 0)
            row.insert(body, static_cast<std::size_t>(extra), row[body]);
        else
            row.erase(body, static_cast<std::size_t>(-extra));
        for (char& p : row) p = p == c ? '#' : '.';
        rows.push_back(row);
    }
    // a box taller than the fish tilts it nose up: the tail stays whole and
    // level, and the body's columns from behind the tail's root to the back
    // fin are lifted row by row, the fin and all before it by the rows the
    // box has to spare, so that the fin reaches the box's top
    const int rise = boxHeight(extent) - static_cast<int>(rows.size());
    if (rise > 0) {
        const int w = boxWidth(extent);
        std::vector<std::string> tilted(rows.size() + static_cast<std::size_t>(rise),
                                        std::string(static_cast<std::size_t>(w), '.'));
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (int x = 0; x < w; ++x) {
                int lift = 0;
                for (int k = 1; k <= rise; ++k)
                    lift += x >= kSlimTailRoot + (kSlimFinColumn - kSlimTailRoot) * k / rise;
                tilted[y + static_cast<std::size_t>(rise - lift)][static_cast<std::size_t>(x)] =
                    rows[y][static_cast<std::size_t>(x)];
            }
        rows = tilted;
    }
    if (climbsLeft)
        for (std::string& row : rows) std::reverse(row.begin(), row.end());
    return rows;
}

Figure slimFishFigure(int lane, const Box& extent) {
    const bool climbsLeft = lane >= 4;
    Figure f;
    f.elements.push_back({[extent, climbsLeft, at = markCentre(extent)](Pen& pen) {
                              for (const auto& [c, colour] : {std::pair{'#', kInk}, {'g', kShade}, {'o', kWhite}}) {
                                  const std::vector<std::string> rows = slimFishRows(extent, climbsLeft, c);
                                  const std::vector<std::string_view> views(rows.begin(), rows.end());
                                  pen.colour(colour);
                                  pen.pixels(at, views);
                              }
                          },
                          extent, Element::Place::Pixels});
    return f;
}

Figure fishFigure(int lane, const Box& extent) {
    if (boxHeight(extent) > kSlimHeight + kSlimRiseMost)
        throw std::runtime_error("a fish box is taller than the laid fish can fill");
    return slimFishFigure(lane, extent);
}

int setNumber(std::string_view set, std::string_view prefix) {
    return set.size() == prefix.size() + 1 && set.starts_with(prefix) ? set.back() - '0' : 0;
}

}  // namespace

Figure figureFor(const DrawingEntry& s) {
    if (s.set == "Omino") return s.index == 12 ? handOverFigure() : porterFigure(s.index, true);
    if (s.set == "Indietro") return porterFigure(s.index, false);
    if (s.set == "Raccoglicasse") return receiverFigure(s.index);
    if (s.set == "mori") return fallFigure(s);
    if (s.set == "Life") return lifeFigure(s.extent);
    if (const int t = setNumber(s.set, "Turtle"); t >= 1 && t <= 5) return turtleFigure(t, s.index, s.extent);
    if (const int n = setNumber(s.set, "Fish"); n >= 1 && n <= 5) return fishFigure(n, s.extent);
    throw std::runtime_error("no figure for " + s.fileName());
}

}  // namespace picturegen
