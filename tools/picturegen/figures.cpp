#include "figures.h"

#include <numbers>
#include <stdexcept>
#include <string>

namespace picturegen {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// ---------------------------------------------------------------------------
// The porter: a small man with a big round head and thin limbs, seen from the
// front. A pose gives his joints in figure units (about one unit a pixel, y
// down); the figure is then scaled to fill its box.

struct PorterPose {
    Pt head;
    double headR;
    Pt neck, hip;
    Pt elbowA, handA, elbowB, handB;  // A: the arm on the picture's left
    Pt kneeA, footA, kneeB, footB;
    double toeA, toeB;  // which way each foot points: -1 left, +1 right
};

// clang-format off
// Landed on a turtle or the bank, knees a little bent, hands up over the head.
constexpr PorterPose kStand{{15, 9.5}, 5.6, {15, 15}, {15, 23},
                            {8, 13}, {7, 3}, {22, 13}, {23, 3},
                            {12, 28}, {11, 33}, {18, 28}, {19, 33}, -1, 1};
// In mid-jump, arms and legs spread.
constexpr PorterPose kJump{{16, 9}, 5.6, {16, 14.5}, {16, 21},
                           {9, 11}, {6, 3}, {23, 11}, {26, 3},
                           {10, 25}, {3, 29}, {22, 25}, {29, 29}, -1, 1};
// On the bank, straight, arms raised to take the next parcel.
constexpr PorterPose kReach{{15, 9.5}, 5.6, {15, 15}, {15, 23},
                            {8, 9}, {5, 2}, {22, 9}, {25, 2},
                            {13, 28}, {12, 33}, {17, 28}, {18, 33}, -1, 1};
// Bent forward, lifting toward the upper right.
constexpr PorterPose kLift{{20, 10.5}, 5.6, {18, 16}, {12, 23},
                           {24, 12}, {29, 4}, {26, 16}, {33, 7},
                           {8, 28}, {4, 33}, {15, 28}, {16, 33}, -1, 1};
// Stretched out to the right, holding the parcel out at arm's length.
constexpr PorterPose kHandOver{{27, 9}, 5.6, {23, 15}, {13, 23},
                               {30, 14}, {36, 13}, {30, 18}, {36, 17},
                               {7, 28}, {1, 33}, {11, 29}, {9, 34}, -1, -1};
// Fallen into the water, sinking, arms spread.
constexpr PorterPose kSink{{18, 39}, 5.6, {18, 44.5}, {18, 55},
                           {10, 45}, {2, 41}, {26, 45}, {34, 41},
                           {14, 62}, {12, 69}, {22, 62}, {24, 69}, -1, 1};
// clang-format on

void drawPorter(Pen& pen, const PorterPose& p) {
    pen.colour(kInk);
    // legs and feet
    pen.line({p.hip, p.kneeA, p.footA}, 2.4);
    pen.line({p.hip, p.kneeB, p.footB}, 2.4);
    pen.line({p.footA, {p.footA.x + 2.5 * p.toeA, p.footA.y}}, 2.2);
    pen.line({p.footB, {p.footB.x + 2.5 * p.toeB, p.footB.y}}, 2.2);
    // body and arms
    pen.line({p.neck, p.hip}, 5.6);
    const Pt shoulder{p.neck.x, p.neck.y + 1};
    pen.line({shoulder, p.elbowA, p.handA}, 2.0);
    pen.line({shoulder, p.elbowB, p.handB}, 2.0);
    pen.disc(p.handA, 1.3);
    pen.disc(p.handB, 1.3);
    // belt
    pen.colour(kShade);
    const Pt belt{p.hip.x + 0.25 * (p.neck.x - p.hip.x), p.hip.y + 0.25 * (p.neck.y - p.hip.y)};
    pen.line({{belt.x - 1.6, belt.y}, {belt.x + 1.6, belt.y}}, 1.0);
    // head with two light eyes
    pen.colour(kInk);
    pen.disc(p.head, p.headR);
    pen.colour(kWhite);
    pen.disc({p.head.x - 0.36 * p.headR, p.head.y - 0.05 * p.headR}, 0.75);
    pen.disc({p.head.x + 0.36 * p.headR, p.head.y - 0.05 * p.headR}, 0.75);
}

// The parcel: a rounded oblong box with light marks, in its own units where
// its corners are (x0, y0) and (x1, y1).
void drawParcel(Pen& pen, double x0, double y0, double x1, double y1) {
    pen.colour(kInk);
    pen.roundRect(x0, y0, x1, y1, 2.5);
    const double midY = (y0 + y1) / 2;
    pen.colour(kShade);
    pen.line({{x0 + 2.5, midY}, {x1 - 2.5, midY}}, 1.0);
    pen.colour(kWhite);
    pen.roundRect(x0 + 2, y0 + 2, x0 + 4, y0 + 4, 0);
    pen.roundRect(x1 - 4, y0 + 2, x1 - 2, y0 + 4, 0);
}

struct PorterPicture {
    int index;
    const PorterPose* pose;
    Box parcel;  // where the parcel lies in the carrying picture, pixels
};

// clang-format off
constexpr PorterPicture kPorterPictures[] = {
    {1, &kReach, {12, 33, 24, 33}},
    {2, &kJump, {4, 31, 3, 13}},
    {3, &kStand, {1, 34, 1, 9}},
    {4, &kJump, {6, 30, 3, 13}},
    {5, &kStand, {5, 31, 7, 17}},
    {6, &kJump, {5, 29, 2, 11}},
    {7, &kStand, {6, 32, 3, 13}},
    {8, &kJump, {5, 30, 1, 11}},
    {9, &kStand, {4, 33, 1, 10}},
    {10, &kJump, {4, 30, 1, 12}},
    {11, &kLift, {26, 42, 2, 10}},
};
// clang-format on

// The helper above the bank, seen from the side, bent over to the right and
// lowering the parcel with both hands. Fills this box in the first picture.
constexpr Box kHelperBox{0, 21, 3, 25};

void drawHelper(Pen& pen) {
    pen.colour(kInk);
    const Pt hip{4, 4}, neck{13, 4.5};
    pen.line({hip, {2, 12}, {1, 21}}, 2.4);
    pen.line({{1, 21}, {4, 21}}, 2.2);
    pen.line({hip, {5, 12}, {5.5, 20}}, 2.4);
    pen.line({hip, neck}, 5.4);
    pen.line({{13, 5.5}, {14.5, 12}, {15.5, 19}}, 2.0);
    pen.line({{13, 5.5}, {17, 12}, {19, 19}}, 2.0);
    pen.colour(kUmber);
    pen.disc({17.5, 8}, 4.4);
    pen.colour(kInk);
    pen.disc({17.5, 7.5}, 3.9);
    pen.colour(kWhite);
    pen.disc({20, 8}, 0.7);
}

const PorterPicture& porterPicture(int index) {
    for (const PorterPicture& p : kPorterPictures)
        if (p.index == index) return p;
    throw std::runtime_error("no porter pose for picture " + std::to_string(index));
}

Figure porterFigure(int index, bool carrying) {
    const PorterPicture& pp = porterPicture(index);
    const PorterPose pose = *pp.pose;
    Figure f;
    f.elements.push_back({[pose](Pen& pen) { drawPorter(pen, pose); }, spriteEntry("Indietro", index).extent});
    if (carrying) {
        const Box b = pp.parcel;
        f.elements.push_back({[b](Pen& pen) { drawParcel(pen, b.x0, b.y0, b.x1 + 1, b.y1 + 1); }, b,
                              Element::Place::Pixels});
        if (index == 1) f.elements.push_back({drawHelper, kHelperBox});
    }
    return f;
}

Figure handOverFigure() {
    Figure f;
    f.elements.push_back({[](Pen& pen) {
                              drawPorter(pen, kHandOver);
                              drawParcel(pen, 35, 8, 47, 20);
                          },
                          spriteEntry("Omino", 12).extent, Element::Place::Fit, true});
    return f;
}

// ---------------------------------------------------------------------------
// The fallen porter under a turtle: bubbles rise from him, the parcel floats
// above.

struct Bubble {
    Pt at;
    double r;
};
constexpr Bubble kBubbles[] = {{{5, 14}, 2.2}, {{31, 12}, 1.6}, {{12, 22}, 1.6}, {{26, 25}, 2.0},
                               {{3, 32}, 1.5}, {{34, 31}, 1.8}, {{20, 15}, 1.3}};

Figure fallFigure(const SpriteEntry& s) {
    Figure f;
    f.elements.push_back({[](Pen& pen) {
                              drawParcel(pen, 9, 0, 27, 8);
                              for (const Bubble& b : kBubbles) {
                                  pen.colour(kInk);
                                  pen.disc(b.at, b.r);
                                  pen.colour(kWhite);
                                  pen.disc({b.at.x - 0.35 * b.r, b.at.y - 0.35 * b.r}, 0.6);
                              }
                              drawPorter(pen, kSink);
                          },
                          s.extent});
    return f;
}

// ---------------------------------------------------------------------------
// The receiver on the right bank: a big man seen from the side, facing left.

void drawReceiverBody(Pen& pen) {
    pen.colour(kInk);
    pen.line({{28, 31}, {22, 36}, {17, 41}}, 3.2);
    pen.line({{17, 41}, {13, 41}}, 2.8);
    pen.line({{28, 31}, {33, 36}, {38, 41}}, 3.2);
    pen.line({{38, 41}, {42, 41}}, 2.8);
    pen.colour(kMoss);
    pen.line({{27, 20}, {28, 31}}, 9.0);
    pen.colour(kInk);
    pen.disc({26, 10}, 9);
    pen.ellipse({16.5, 12}, 2.6, 1.8, 0);
    pen.colour(kShade);
    pen.dome(27, 6, 9.2, 5);
    pen.colour(kWhite);
    pen.disc({20.5, 9}, 1.0);
}

constexpr Box kReceiverBody{15, 48, 3, 43};
constexpr Box kReceiverArmsWaiting{11, 27, 19, 31};
constexpr Box kReceiverArmsTaking{30, 58, 3, 24};

Figure receiverFigure(int index) {
    Figure f;
    f.elements.push_back({drawReceiverBody, kReceiverBody});
    if (index == 0) {
        f.elements.push_back({[](Pen& pen) {
                                  pen.colour(kInk);
                                  pen.line({{0, 0}, {-6, 4}, {-12, 9}}, 3.0);
                                  pen.line({{1, 1.5}, {-5, 6}, {-11, 11.5}}, 3.0);
                                  pen.disc({-12.5, 10}, 1.8);
                              },
                              kReceiverArmsWaiting});
    } else {
        f.elements.push_back({[](Pen& pen) {
                                  pen.colour(kInk);
                                  pen.line({{0, 21}, {5, 14}, {11, 9}}, 3.0);
                                  pen.line({{2, 22}, {8, 16}, {14, 11}}, 3.0);
                                  drawParcel(pen, 9, 0, 29, 10);
                              },
                              kReceiverArmsTaking});
    }
    return f;
}

// ---------------------------------------------------------------------------
// Turtles: a domed shell with flippers and a head on a long neck. Drawn facing
// left in turtle units; turtles that face right are mirrored.

void drawShell(Pen& pen) {
    pen.colour(kInk);
    pen.ellipse({-9, 3}, 4.8, 1.8, -30);
    pen.ellipse({9.5, 2.5}, 3.8, 1.6, 25);
    pen.polygon({{13, -1}, {17, 0.5}, {13, 1.5}});
    pen.dome(0, 0, 13, 10);
    pen.roundRect(-14, -1.5, 14, 1.8, 1.5);
    pen.colour(kShade);
    pen.line({{-8, -1.8}, {-6, -6}, {0, -7.5}, {6, -6}, {8, -1.8}}, 1.1);
    pen.line({{0, -7.5}, {0, -1.8}}, 1.1);
}

enum class HeadPose { Lowered, Raised, Forward };

void drawHead(Pen& pen, HeadPose pose) {
    pen.colour(kInk);
    switch (pose) {
        case HeadPose::Lowered:
            pen.line({{0, 0}, {-3, 4}, {-6, 8}}, 3.4);
            pen.ellipse({-7.5, 10}, 3.6, 2.7, 35);
            break;
        case HeadPose::Raised:
            pen.line({{0, 0}, {-2.5, -5}, {-5, -9}}, 3.4);
            pen.ellipse({-7.5, -11}, 4.2, 2.9, -10);
            pen.colour(kWhite);
            pen.disc({-8.5, -11.8}, 0.7);
            break;
        case HeadPose::Forward:
            pen.line({{-12, -1}, {-18, -1.5}}, 3.4);
            pen.ellipse({-20, -1.5}, 3.8, 2.8, 0);
            break;
    }
}

void mirrorIf(Pen& pen, bool facesRight) {
    if (facesRight) cairo_scale(pen.cr(), -1, 1);
}

struct TurtlePictures {
    bool facesRight;
    Box shellRest, headRest;  // pose 0: head lowered into the water
    Box shellUp, headUp;      // pose 1: neck stretched up, head raised
    double diveTilt;          // pose 2: degrees the turtle is tipped head first
};

// clang-format off
constexpr TurtlePictures kTurtles[5] = {
    {false, {12, 38, 5, 22}, {5, 15, 13, 28}, {12, 38, 5, 22}, {1, 15, 1, 14}, 55},
    {false, {13, 39, 4, 20}, {6, 16, 12, 28}, {14, 40, 6, 22}, {3, 17, 2, 15}, 55},
    {false, {12, 39, 6, 23}, {5, 15, 14, 29}, {12, 39, 6, 23}, {2, 15, 1, 15}, 60},
    {true,  {1, 27, 6, 23}, {25, 35, 14, 28}, {1, 27, 6, 23}, {25, 38, 0, 15}, 55},
    {true,  {0, 26, 10, 26}, {24, 35, 18, 31}, {0, 26, 10, 26}, {24, 36, 2, 19}, 55},
};
// clang-format on

Figure turtleFigure(int turtle, int pose, const Box& extent) {
    const TurtlePictures& t = kTurtles[turtle - 1];
    const bool right = t.facesRight;
    Figure f;
    if (pose == 2) {
        const double tilt = t.diveTilt;
        f.elements.push_back({[right, tilt](Pen& pen) {
                                  mirrorIf(pen, right);
                                  cairo_rotate(pen.cr(), -tilt * kDeg);
                                  drawShell(pen);
                                  drawHead(pen, HeadPose::Forward);
                              },
                              extent});
        return f;
    }
    const HeadPose head = pose == 0 ? HeadPose::Lowered : HeadPose::Raised;
    f.elements.push_back({[right](Pen& pen) {
                              mirrorIf(pen, right);
                              drawShell(pen);
                          },
                          pose == 0 ? t.shellRest : t.shellUp});
    f.elements.push_back({[right, head](Pen& pen) {
                              mirrorIf(pen, right);
                              drawHead(pen, head);
                          },
                          pose == 0 ? t.headRest : t.headUp});
    return f;
}

Figure lifeFigure(const Box& extent) {
    Figure f;
    f.twoColour = true;
    f.fringe = false;
    f.elements.push_back({[](Pen& pen) {
                              cairo_scale(pen.cr(), -1, 1);
                              drawShell(pen);
                              cairo_translate(pen.cr(), -11, -4);
                              drawHead(pen, HeadPose::Raised);
                          },
                          extent});
    return f;
}

// ---------------------------------------------------------------------------
// Fish: a small dark fish swimming up its lane toward the turtle above.

void drawFish(Pen& pen) {
    pen.colour(kInk);
    pen.polygon({{-5, 0}, {-10, -3.8}, {-8.8, 0}, {-10, 3.8}});
    pen.polygon({{-2.5, -2.6}, {0.5, -5}, {2.5, -2.6}});
    pen.ellipse({0, 0}, 6.5, 3.4, 0);
    pen.colour(kShade);
    pen.line({{2, -2.2}, {2.3, 2.2}}, 0.9);
    pen.colour(kWhite);
    pen.disc({4, -0.8}, 0.8);
}

Figure fishFigure(int lane, const Box& extent) {
    const bool climbsLeft = lane >= 4;
    Figure f;
    f.elements.push_back({[climbsLeft](Pen& pen) {
                              mirrorIf(pen, climbsLeft);
                              cairo_rotate(pen.cr(), -18 * kDeg);
                              drawFish(pen);
                          },
                          extent});
    return f;
}

int setNumber(std::string_view set, std::string_view prefix) {
    return set.size() == prefix.size() + 1 && set.starts_with(prefix) ? set.back() - '0' : 0;
}

}  // namespace

Figure figureFor(const SpriteEntry& s) {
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
