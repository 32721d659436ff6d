// The window's size and place on screens of many sizes: scaled by a whole
// factor on a large screen, each of the game's pixels a square block of
// the window's, and its top-left corner on the screen when the screen is
// smaller than the window.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/window_fixture.h"

// After GoogleTest: Xlib defines None and other plain words as macros.
#include <X11/Xlib.h>

namespace morvaine::window_test {
namespace {

// The corner is counted from the root window's corner, so x and y are places on the screen.
struct Placed {
    int x = 0, y = 0, width = 0, height = 0;
};

// Asks the X server, not the game. The checks are EXPECT because ASSERT can't be used in a
// function that returns a value; after a failed call the fields may still be 0, and the test goes
// on with them.
Placed placeOf(Session& session) {
    Placed p;
    XWindowAttributes a{};
    EXPECT_TRUE(XGetWindowAttributes(session.x(), session.window(), &a));
    p.width = a.width;
    p.height = a.height;
    Window child = 0;
    // The attributes give a position relative to the parent window; translating the window's point
    // (0, 0) to the root gives the place on the screen whatever the parent is. Xlib wants
    // somewhere to put the child, which isn't used here.
    EXPECT_TRUE(
        XTranslateCoordinates(session.x(), session.window(), DefaultRootWindow(session.x()), 0, 0, &p.x, &p.y, &child));
    return p;
}

// The scale is what the test expects, and reaches the game only where args names it too. The text
// in what becomes the end of the test's name, so it must be unique in the suite and hold only
// letters, digits and underscores.
struct ScaleCase {
    const char* what;
    Screen screen;
    std::vector<std::string> args;
    int scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.what; }

class ScaledWindow : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledWindow, IsCentredAndShowsEachPixelAsABlock) {
    const ScaleCase& c = GetParam();
    Session session(c.screen);
    session.startGame(c.args);
    const Placed p = placeOf(session);
    EXPECT_EQ(p.width, kClientWidth * c.scale);
    EXPECT_EQ(p.height, kClientHeight * c.scale);
    // The bracket is the right margin, p.x the left one. A spare width of 5 pixels splits into 2
    // and 3, a difference of 1, which passes; 1 and 4 would fail.
    EXPECT_LE(std::abs((c.screen.width - p.width - p.x) - p.x), 1) << "left edge at " << p.x;
    EXPECT_LE(std::abs((c.screen.height - p.height - p.y) - p.y), 1) << "top edge at " << p.y;

    EXPECT_EQ(waitForBlocks(session, GameModel::powerOn(), c.scale, c.screen.depth, kClientWidth * c.scale,
                            kClientHeight * c.scale),
              "")
        << "the power-on display at scale " << c.scale;
}

// Without an argument the game has to find the factor itself: 2 on 3840 x 2160, 1 on 1920 x 1080.
// The option must win in both directions, below and above that choice, and in both spellings, with
// a space and with an equals sign.
INSTANTIATE_TEST_SUITE_P(Screens, ScaledWindow,
                         ::testing::Values(ScaleCase{"FourK", {3840, 2160, 24}, {}, 2},
                                           ScaleCase{"FourKAtScale1", {3840, 2160, 24}, {"--scale", "1"}, 1},
                                           ScaleCase{"FourKAtScale3", {3840, 2160, 24}, {"--scale=3"}, 3},
                                           ScaleCase{"FullHd", {1920, 1080, 24}, {}, 1},
                                           ScaleCase{"FullHdAtScale2", {1920, 1080, 24}, {"--scale", "2"}, 2},
                                           ScaleCase{"Colour16Bit", {1280, 1024, 16}, {}, 1},
                                           ScaleCase{"Colour16BitAtScale2", {3840, 2160, 16}, {}, 2},
                                           ScaleCase{"Colour30Bit", {1280, 1024, 30}, {}, 1},
                                           ScaleCase{"Colour30BitAtScale2", {3840, 2160, 30}, {}, 2}),
                         [](const ::testing::TestParamInfo<ScaleCase>& p) { return std::string(p.param.what); });

// A window manager may make the window smaller than the picture; the game
// then shows the part that fits, and goes on.
class MadeSmaller : public ::testing::TestWithParam<int> {};

TEST_P(MadeSmaller, ShowsThePartThatFitsAndGoesOn) {
    const int scale = GetParam();
    Session session(Screen{3840, 2160, 24});
    session.startGame({"--scale", std::to_string(scale)});
    const Frame powerOn = GameModel::powerOn();
    // The whole picture has to be up before the resize, or the later match could come from a first
    // painting at the small size.
    ASSERT_EQ(waitForBlocks(session, powerOn, scale, 24, kClientWidth * scale, kClientHeight * scale), "");
    // At scale 1 this leaves room for 700 x 400 of the game's pixels, at scale 2 for 350 x 200.
    constexpr int kWidth = 700, kHeight = 400;
    XResizeWindow(session.x(), session.window(), kWidth, kHeight);
    // Xlib buffers requests; this sends the resize and waits until the server has handled it.
    // False keeps the events already queued.
    XSync(session.x(), False);
    EXPECT_EQ(waitForBlocks(session, powerOn, scale, 24, kWidth, kHeight), "");
    // Checked before Esc, since a game that had already ended by itself with code 0 would pass the
    // checks below.
    EXPECT_TRUE(session.game().running()) << session.gameErrors();
    session.key("Escape");
    EXPECT_TRUE(session.game().waitExit(kEventually));
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
}

INSTANTIATE_TEST_SUITE_P(Scales, MadeSmaller, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return "Scale" + std::to_string(p.param); });

struct SmallScreenCase {
    const char* what;
    Screen screen;
    int x, y;  // where the window's top-left corner goes
};

void PrintTo(const SmallScreenCase& c, std::ostream* os) { *os << c.what; }

class SmallScreen : public ::testing::TestWithParam<SmallScreenCase> {};

TEST_P(SmallScreen, KeepsTheWindowsCornerOnTheScreen) {
    const SmallScreenCase& c = GetParam();
    Session session(c.screen);
    session.startGame();
    const Placed p = placeOf(session);
    // The window keeps its full size even where the screen can't hold it; only its place gives
    // way.
    EXPECT_EQ(p.width, kClientWidth);
    EXPECT_EQ(p.height, kClientHeight);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
}

// Each axis is settled by itself: a side that fits is centred, one that doesn't starts at 0, where
// centring would put the corner off the screen. WideAndLow shows both: 117 on either side of 1024
// leaves 790, the window's width to within a pixel, while the height exceeds 400 and y is 0.
INSTANTIATE_TEST_SUITE_P(Screens, SmallScreen,
                         ::testing::Values(SmallScreenCase{"Vga", {640, 480, 24}, 0, 3},
                                           SmallScreenCase{"Qvga", {320, 240, 24}, 0, 0},
                                           SmallScreenCase{"WideAndLow", {1024, 400, 24}, 117, 0}),
                         [](const ::testing::TestParamInfo<SmallScreenCase>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace morvaine::window_test
