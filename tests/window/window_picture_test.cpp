// What the window shows, pixel for pixel against the compositor's frame for
// the same state of the game on the virtual clock: the power-on display,
// the starting picture after F1, and a step of the porter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <thread>

#include "game/keys.h"
#include "tests/window/step_frames.h"
#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

TEST(Picture, PowerOnDisplayIsShownAndHoldsStill) {
    Session session;
    session.startGame();
    const Expected powerOn{"power-on display", GameModel::powerOn(), {0}};
    ASSERT_EQ(waitForFrame(session, powerOn), "");
    // No timer runs before a start key: nothing may change on its own.
    std::this_thread::sleep_for(milliseconds(300));
    const std::optional<Frame> later = session.capture();
    ASSERT_TRUE(later);
    EXPECT_TRUE(*later == powerOn.frame) << "the power-on display changed without a key";
}

TEST(Picture, F1PlaysTheSoundThenShowsTheStartingPicture) {
    const WavSound sound = shippedSound();
    Session session;
    session.installSound();
    session.startGame();
    const std::vector<Expected> frames{{"power-on display", GameModel::powerOn(), {0}},
                                       {"starting picture", GameModel::startingPicture(), {1}}};
    ASSERT_EQ(waitForFrame(session, frames[0]), "");
    session.key("F1");
    const WatchResult shown = watchUntil(session, frames, "starting picture");
    EXPECT_EQ(shown.error, "");
    EXPECT_TRUE(shown.saw("starting picture")) << "seen: " << ::testing::PrintToString(shown.seen);
    EXPECT_EQ(waitForSoundWritten(session.audioOut(), sound), "");
}

TEST(Picture, RightShowsTheJumpAndThenTheLandingOnTurtle1) {
    const std::vector<Expected> frames = stepRightFrames();
    Session session;
    session.installSound();
    session.startGame();
    ASSERT_EQ(waitForFrame(session, {"power-on display", GameModel::powerOn(), {0}}), "");
    session.key("F1");
    ASSERT_EQ(waitForFrame(session, frames[kOnBank]), "");

    // Watched from before the press until a little after the landing.
    std::unique_ptr<Child> right = session.startKey("Right");
    std::optional<TimePoint> landed;
    const WatchResult shown = watch(
        session, frames,
        [&](const WatchResult& r) {
            if (!landed && (anyPorterPhase(r, kLanded) || anyPorterPhase(r, kHeadUp))) landed = SteadyClock::now();
            return landed && SteadyClock::now() - *landed > milliseconds(150);
        },
        kEventually);
    ASSERT_TRUE(right->waitExit(kEventually));
    EXPECT_EQ(right->exitCode(), 0);
    EXPECT_EQ(shown.error, "") << "seen: " << ::testing::PrintToString(shown.seen);
    EXPECT_TRUE(anyPorterPhase(shown, kMidJump)) << "seen: " << ::testing::PrintToString(shown.seen);
    EXPECT_TRUE(anyPorterPhase(shown, kLanded)) << "seen: " << ::testing::PrintToString(shown.seen);
}

}  // namespace
}  // namespace morvaine::window_test
