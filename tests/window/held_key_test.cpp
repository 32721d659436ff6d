// A key held down while the game starts, its window not yet shown, is not a
// press: the repeats the X server sends for a held key, which reach the
// window once it has the focus, change nothing; once the key is released,
// the next press counts as usual. Also when it is released before any
// repeat.
#include <gtest/gtest.h>

#include <thread>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

struct HeldCase {
    const char* what;
    const char* keysym;
    bool ends;                 // the next press ends the game (Esc), else starts it
    milliseconds heldOnShown;  // how long it stays held once the window is shown
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.what; }

class HeldAtTheStart : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldAtTheStart, DoesNothingUntilReleasedAndPressedAgain) {
    const HeldCase c = GetParam();
    const Expected powerOn{"power-on display", GameModel::powerOn(), {0}};
    Session session;
    session.keyDown(c.keysym);  // before the game runs
    session.startGame();
    ASSERT_EQ(waitForFrame(session, powerOn), "");

    // The X server repeats a held key, here 660 ms after it went down and
    // then 25 times a second, to the window that has the focus.
    std::this_thread::sleep_for(c.heldOnShown);
    ASSERT_TRUE(session.game().running()) << "the held " << c.keysym << " ended the game";
    const std::optional<Frame> shown = session.capture();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(*shown == powerOn.frame) << "the held " << c.keysym << " changed the picture";

    session.keyUp(c.keysym);
    session.key(c.keysym);
    if (c.ends) {
        EXPECT_TRUE(session.game().waitExit(kEventually)) << "the next press of " << c.keysym << " didn't count";
        EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
    } else {
        EXPECT_EQ(waitForFrame(session, {"starting picture", GameModel::startingPicture(), {1}}), "")
            << "the next press of " << c.keysym << " didn't count";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldAtTheStart,
                         ::testing::Values(HeldCase{"EscapeRepeated", "Escape", true, milliseconds(1200)},
                                           HeldCase{"F1Repeated", "F1", false, milliseconds(1200)},
                                           HeldCase{"EscapeReleasedAtOnce", "Escape", true, milliseconds(0)}),
                         [](const ::testing::TestParamInfo<HeldCase>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace morvaine::window_test
