// What the window shows, pixel for pixel against the compositor's frame for
// the same state of the game on the virtual clock: the power-on display,
// the starting picture after F1, and a step of the porter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <thread>

#include "game/keys.h"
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

// The frames the window may show after F1 and then Right: the porter on the
// bank, in mid-jump, landed on turtle 1 and with that turtle's head up
// (1600 ms after the press), each with fish 1 at any of its frames before
// the first dive (one frame every 1600 ms from 1601 ms after F1). How the
// porter's and the fish's changes interleave depends on when the press
// comes, so the order asked for is per coordinate: neither the porter nor
// the fish ever goes back.
enum Porter { kOnBank, kMidJump, kLanded, kHeadUp, kPorterPhases };
constexpr std::array<const char*, kPorterPhases> kPorterNames{"on the bank", "mid-jump", "landed", "head up"};
constexpr int kFishFrames = 6;  // FishPos1 0 .. 5; the dive comes after the last

std::vector<Expected> stepRightFrames() {
    std::vector<Expected> frames;
    for (int fish = 0; fish < kFishFrames; ++fish) {
        for (int porter = kOnBank; porter < kPorterPhases; ++porter) {
            // A moment in the middle of the fish frame, and the press that
            // many milliseconds earlier that puts the porter in this phase.
            std::uint64_t at = 1600u * static_cast<unsigned>(fish) + 800u;
            constexpr std::array<std::uint64_t, kPorterPhases> kSincePress{0, 200, 1000, 1700};
            if (porter == kHeadUp && fish == 0) at = 1600;  // a press right at the start
            auto run = GameModel::loadedRun();
            run->keyAt(0, kKeyF1);
            const std::uint64_t since = kSincePress[static_cast<std::size_t>(porter)];
            if (porter != kOnBank) run->keyAt(at > since ? at - since : 0, kKeyRight);
            run->advanceTo(at);

            const GameState& s = run->state();
            const bool headUp = run->scene().visible(SetId::Turtle1, 1);
            const std::array<bool, kPorterPhases> phase{s.Position == 1, s.Position == 2 && s.Busy == 1,
                                                        s.Position == 3 && s.Busy == 0 && !headUp,
                                                        s.Position == 3 && headUp};
            EXPECT_TRUE(phase[static_cast<std::size_t>(porter)] && s.FishPos1 == fish)
                << "the virtual run isn't " << kPorterNames[static_cast<std::size_t>(porter)] << " with fish " << fish
                << " at " << at << " ms";
            frames.push_back(
                {std::string(kPorterNames[static_cast<std::size_t>(porter)]) + ", fish " + std::to_string(fish),
                 GameModel::paint(*run),
                 {porter, fish}});
        }
    }
    return frames;
}

bool anyPorterPhase(const WatchResult& r, Porter p) {
    const std::string prefix = std::string(kPorterNames[static_cast<std::size_t>(p)]) + ", fish ";
    return std::any_of(r.seen.begin(), r.seen.end(),
                       [&](const std::string& s) { return s.starts_with(prefix) && s.find('|') == std::string::npos; });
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
