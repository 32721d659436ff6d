// A window made another size by a window manager, here xdotool: the game
// shows the part of its picture that fits and goes on playing, whatever it
// draws next and whenever the change comes, also while a sound plays.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <thread>

#include "tests/window/long_sound.h"
#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

struct ResizeCase {
    int scale;
    int width, height;  // what the window is made
};

std::string caseName(const ResizeCase& c) {
    return "Scale" + std::to_string(c.scale) + "To" + std::to_string(c.width) + "x" + std::to_string(c.height);
}

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << caseName(c); }

// Ends a game that still runs with SIGTERM and checks that it had nothing
// to say: an end of its own would have come with a "morvaine:" line.
void expectCleanEnd(Session& session) {
    ASSERT_TRUE(session.game().running()) << session.gameErrors();
    ASSERT_EQ(::kill(session.game().pid(), SIGTERM), 0);
    ASSERT_TRUE(session.game().waitExit(kEventually));
    EXPECT_EQ(session.game().exitCode(), 0);
    EXPECT_EQ(session.gameErrors().find("morvaine:"), std::string::npos) << session.gameErrors();
}

class MadeSmallerThenRedrawn : public ::testing::TestWithParam<ResizeCase> {};

// The X server's shared-memory picture (MIT-SHM, on in Xvfb) refuses a box
// beyond the window's surface; the picture painted again after F1, a step
// and the fish's ticks sends such boxes unless they are cut to it.
TEST_P(MadeSmallerThenRedrawn, ShowsThePartThatFitsAndGoesOn) {
    const ResizeCase c = GetParam();
    Session session(Screen{3840, 2160, 24});
    session.startGame({"--scale", std::to_string(c.scale)});
    ASSERT_EQ(
        waitForBlocks(session, GameModel::powerOn(), c.scale, 24, kClientWidth * c.scale, kClientHeight * c.scale), "");
    session.resizeWindow(c.width, c.height);
    ASSERT_EQ(waitForBlocks(session, GameModel::powerOn(), c.scale, 24, c.width, c.height), "");

    session.key("F1");
    EXPECT_EQ(waitForBlocks(session, GameModel::startingPicture(), c.scale, 24, c.width, c.height), "")
        << "the starting picture after F1 in the smaller window";
    session.key("Right");
    // The step's second half comes 400 ms after the press, the fish's first
    // frame 1601 ms after F1.
    std::this_thread::sleep_for(milliseconds(1800));
    expectCleanEnd(session);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MadeSmallerThenRedrawn,
                         ::testing::Values(ResizeCase{1, 300, 200}, ResizeCase{1, 789, 200}, ResizeCase{2, 700, 400},
                                           ResizeCase{3, 789, 474}),
                         [](const ::testing::TestParamInfo<ResizeCase>& p) { return caseName(p.param); });

class ResizedDuringTheSound : public ::testing::TestWithParam<ResizeCase> {};

// While F1's sound plays the game reads the display's events into SDL's
// queue, which takes the window's new size; the picture painted after the
// sound must go into the surface of the new size.
TEST_P(ResizedDuringTheSound, RepaintsWhenTheSoundEndsAndGoesOn) {
    const ResizeCase c = GetParam();
    const WavSound sound = longSound(milliseconds(1500));
    Session session(Screen{3840, 2160, 24});
    installSound(session, sound);
    session.startGame({"--scale", std::to_string(c.scale)});
    ASSERT_EQ(
        waitForBlocks(session, GameModel::powerOn(), c.scale, 24, kClientWidth * c.scale, kClientHeight * c.scale), "");
    std::unique_ptr<Child> f1 = session.startKey("F1");
    ASSERT_TRUE(waitForSoundToStart(session)) << "the sound didn't start";
    session.resizeWindow(c.width, c.height);
    EXPECT_NE(checkSoundWritten(session.audioOut(), sound), "") << "the sound had ended before the resize";

    EXPECT_EQ(waitForBlocks(session, GameModel::startingPicture(), c.scale, 24, c.width, c.height), "")
        << "the starting picture after the sound, in the window made " << c.width << " x " << c.height;
    session.key("Right");
    std::this_thread::sleep_for(milliseconds(500));
    expectCleanEnd(session);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizedDuringTheSound,
                         ::testing::Values(ResizeCase{1, 700, 400}, ResizeCase{1, 1000, 700}, ResizeCase{2, 1000, 700}),
                         [](const ::testing::TestParamInfo<ResizeCase>& p) { return caseName(p.param); });

}  // namespace
}  // namespace morvaine::window_test
