// A --scale whose window doesn't fit the screen's usable area (the screen
// without a desktop's panels, its _NET_WORKAREA) is lowered to the largest
// that fits, with one line saying so; one that fits is kept exactly. The
// window is centred in that area. A window whose pixels can't be had says
// "out of memory".
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/window/window_fixture.h"

// After GoogleTest: Xlib defines None and other plain words as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace morvaine::window_test {
namespace {

struct WorkArea {
    long x, y, w, h;
};

struct FitCase {
    const char* what;
    Screen screen;
    std::optional<WorkArea> workArea;  // as a desktop with a panel states it
    int asked;
    int scale;         // the window's scale
    std::string line;  // on standard error; empty: none
    int x, y;          // where the window's top-left corner goes
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class ScaleFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScaleFit, LowersAScaleThatDoesNotFitAndKeepsOneThatDoes) {
    const FitCase& c = GetParam();
    Session session(c.screen);
    if (c.workArea) {
        const long area[4] = {c.workArea->x, c.workArea->y, c.workArea->w, c.workArea->h};
        XChangeProperty(session.x(), DefaultRootWindow(session.x()), XInternAtom(session.x(), "_NET_WORKAREA", False),
                        XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(area), 4);
        XSync(session.x(), False);
    }
    session.startGame({"--scale", std::to_string(c.asked)});
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(session.x(), session.window(), &a));
    EXPECT_EQ(a.width, kClientWidth * c.scale);
    EXPECT_EQ(a.height, kClientHeight * c.scale);
    int x = 0, y = 0;
    Window child = 0;
    ASSERT_TRUE(
        XTranslateCoordinates(session.x(), session.window(), DefaultRootWindow(session.x()), 0, 0, &x, &y, &child));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(waitForBlocks(session, GameModel::powerOn(), c.scale, 24, a.width, a.height), "");
    EXPECT_EQ(session.gameErrors(), c.line.empty() ? "" : c.line + "\n");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaleFit,
                         ::testing::Values(FitCase{"Scale16On1024x768",
                                                   {1024, 768, 24},
                                                   {},
                                                   16,
                                                   1,
                                                   "morvaine: --scale 16 does not fit this 1024x768 screen; using 1",
                                                   117,
                                                   147},
                                           FitCase{"Scale3OnFullHd",
                                                   {1920, 1080, 24},
                                                   {},
                                                   3,
                                                   2,
                                                   "morvaine: --scale 3 does not fit this 1920x1080 screen; using 2",
                                                   171,
                                                   66},
                                           FitCase{"Scale2JustFits", {1578, 948, 24}, {}, 2, 2, "", 0, 0},
                                           FitCase{"Scale2BesideAPanel",
                                                   {1600, 1000, 24},
                                                   WorkArea{0, 60, 1600, 940},
                                                   2,
                                                   1,
                                                   "morvaine: --scale 2 does not fit this 1600x1000 screen; using 1",
                                                   405,
                                                   293},
                                           FitCase{"Scale2On1024x768",
                                                   {1024, 768, 24},
                                                   {},
                                                   2,
                                                   1,
                                                   "morvaine: --scale 2 does not fit this 1024x768 screen; using 1",
                                                   117,
                                                   147},
                                           // The top half of a 4K screen reserved: the window
                                           // fits, and is centred in, the lower half.
                                           FitCase{"Scale3BelowAReservedHalfOf4K",
                                                   {3840, 2160, 24},
                                                   WorkArea{0, 1160, 3840, 1000},
                                                   3,
                                                   2,
                                                   "morvaine: --scale 3 does not fit this 3840x2160 screen; using 2",
                                                   1131,
                                                   1186}),
                         [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.what); });

// Runs the game on the session's display with its address space limited,
// until it ends or its window is shown; returns whether it ended, and how.
struct Outcome {
    bool ended = false;
    int status = -1;
    std::string err;
};

[[maybe_unused]] Outcome runLimited(Session& session, int scale, std::size_t addressSpace) {
    Child::Options o;
    o.argv = builtProgramCommand(MORVAINE_GAME, {"--scale", std::to_string(scale)});
    o.env = session.displayEnvironment();
    o.cwd = session.runDir();
    o.err = session.folder() / ("limited-" + std::to_string(scale) + ".err");
    o.addressSpace = addressSpace;
    Child game(o);
    Outcome out;
    out.ended = game.waitExit(milliseconds(1500));
    out.status = game.exitCode();
    out.err = readFile(o.err);
    return out;
}

// The window's pixels at scale 4 are 24 MB, more than the limit leaves the
// game beyond what it needs at scale 1, which it still runs at.
TEST(WindowMemory, AWindowWhosePixelsCantBeHadSaysOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
    if (underEmulator())
        GTEST_SKIP() << "qemu-user ignores the program's address-space limit and can't start within 40 MiB itself";
    constexpr std::size_t kLimit = 40u << 20;
    Session session(Screen{3840, 2160, 24});
    const Outcome small = runLimited(session, 1, kLimit);
    EXPECT_FALSE(small.ended) << "the game didn't run at scale 1 within the limit: " << small.err;
    const Outcome large = runLimited(session, 4, kLimit);
    ASSERT_TRUE(large.ended) << "the window at scale 4 was made within the limit";
    EXPECT_EQ(large.status, 1);
    EXPECT_EQ(large.err, "morvaine: can't open the window: out of memory\n");
#endif
}

}  // namespace
}  // namespace morvaine::window_test
