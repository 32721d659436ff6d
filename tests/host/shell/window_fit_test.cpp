// The window's scale and place for screens and work areas of many sizes:
// the default within three fifths of the screen, a --scale lowered to what
// fits the work area with one line saying so, and the window centred in the
// work area, its top-left corner kept on it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "host/shell/window_fit.h"
#include "scene/sizes.h"

namespace morvaine {
namespace {

struct PlanCase {
    const char* what;
    std::optional<int> asked;
    ScreenAreas areas;
    int scale;
    int x, y;
    std::string lowered;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.what; }

class WindowPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(WindowPlanTest, FitsAndCentresTheWindow) {
    const PlanCase& c = GetParam();
    const WindowPlan plan = planWindow(c.asked, c.areas);
    EXPECT_EQ(plan.scale, c.scale);
    EXPECT_EQ(plan.place.x, c.x);
    EXPECT_EQ(plan.place.y, c.y);
    EXPECT_EQ(plan.lowered, c.lowered);
}

constexpr ScreenArea kNoWorkArea{};

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlanTest,
    ::testing::Values(
        // The default: the largest scale within 3/5 of the screen.
        PlanCase{"DefaultOnFullHd", {}, {{0, 0, 1920, 1080}, kNoWorkArea}, 1, 565, 303, ""},
        PlanCase{"DefaultOnFourK", {}, {{0, 0, 3840, 2160}, kNoWorkArea}, 2, 1131, 606, ""},
        PlanCase{"DefaultJustAtThreeFifths", {}, {{0, 0, 2630, 1580}, kNoWorkArea}, 2, 526, 316, ""},
        PlanCase{"DefaultJustShortOfThreeFifths", {}, {{0, 0, 2629, 1580}, kNoWorkArea}, 1, 920, 553, ""},
        // A default is fitted to the work area too, without a word.
        PlanCase{"DefaultBesideATallPanel", {}, {{0, 0, 3840, 2160}, {0, 1200, 3840, 900}}, 1, 1525, 1413, ""},
        // Asked: kept where it fits the work area, lowered where not.
        PlanCase{"AskedJustFits", 2, {{0, 0, 1578, 948}, kNoWorkArea}, 2, 0, 0, ""},
        PlanCase{"AskedOnePixelTooWide",
                 2,
                 {{0, 0, 1577, 948}, kNoWorkArea},
                 1,
                 394,
                 237,
                 "--scale 2 does not fit this 1577x948 screen; using 1"},
        PlanCase{"Asked16On1024x768",
                 16,
                 {{0, 0, 1024, 768}, {0, 0, 1024, 768}},
                 1,
                 117,
                 147,
                 "--scale 16 does not fit this 1024x768 screen; using 1"},
        PlanCase{"Asked3OnFullHd",
                 3,
                 {{0, 0, 1920, 1080}, kNoWorkArea},
                 2,
                 171,
                 66,
                 "--scale 3 does not fit this 1920x1080 screen; using 2"},
        PlanCase{"Asked1OnFourK", 1, {{0, 0, 3840, 2160}, kNoWorkArea}, 1, 1525, 843, ""},
        // The work area, not the screen, is what the window must fit and is
        // centred in; the line names the screen.
        PlanCase{"AskedBesideATopPanel",
                 2,
                 {{0, 0, 1600, 1000}, {0, 60, 1600, 940}},
                 1,
                 405,
                 293,
                 "--scale 2 does not fit this 1600x1000 screen; using 1"},
        PlanCase{"FourKWithTheTopHalfReserved",
                 3,
                 {{0, 0, 3840, 2160}, {0, 1160, 3840, 1000}},
                 2,
                 1131,
                 1186,
                 "--scale 3 does not fit this 3840x2160 screen; using 2"},
        PlanCase{"WorkAreaLeftOfADock", 2, {{0, 0, 3840, 2160}, {0, 0, 3000, 2160}}, 2, 711, 606, ""},
        PlanCase{"SecondScreenToTheRight", 1, {{1920, 0, 1920, 1080}, {1920, 40, 1920, 1040}}, 1, 2485, 323, ""},
        // Smaller than the window: its corner at the work area's edge.
        PlanCase{"SmallerThanTheWindow", {}, {{0, 0, 320, 240}, kNoWorkArea}, 1, 0, 0, ""},
        PlanCase{"WideAndLow", {}, {{0, 0, 1024, 400}, {0, 20, 1024, 380}}, 1, 117, 20, ""},
        PlanCase{"Asked16OnATinyScreen",
                 16,
                 {{0, 0, 320, 240}, kNoWorkArea},
                 1,
                 0,
                 0,
                 "--scale 16 does not fit this 320x240 screen; using 1"}),
    [](const ::testing::TestParamInfo<PlanCase>& p) { return std::string(p.param.what); });

// The scale kept at 1 however small the area, and never above the one asked.
TEST(FittingScale, StaysWithinOneAndTheScaleAsked) {
    EXPECT_EQ(fittingScale(1, 0, 0), 1);
    EXPECT_EQ(fittingScale(4, kClientWidth * 16, kClientHeight * 16), 4);
    EXPECT_EQ(fittingScale(16, kClientWidth * 16, kClientHeight * 16), 16);
    EXPECT_EQ(fittingScale(16, kClientWidth * 16 - 1, kClientHeight * 16), 15);
    EXPECT_EQ(fittingScale(16, kClientWidth * 16, kClientHeight * 3 + 1), 3);
}

}  // namespace
}  // namespace morvaine
