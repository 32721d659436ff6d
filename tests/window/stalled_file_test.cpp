// The sound file on a mount whose reads hang (a network share gone quiet),
// made real by a FUSE file system whose reads stall for half a minute: F1
// goes on without the sound after a short wait, and the signals that end
// the game end it at once, also while it waits for the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <thread>

#include "tests/window/stalling_mount.h"
#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

// Bounds for a loaded machine and the sanitized build; the figures are
// printed. The game gives a read up after a second without progress.
constexpr milliseconds kAtOnce{3000};
constexpr milliseconds kGivenUp{6000};

const Expected& powerOn() {
    static const Expected frame{"power-on display", GameModel::powerOn(), {0}};
    return frame;
}

long long msSince(TimePoint t) { return std::chrono::duration_cast<milliseconds>(SteadyClock::now() - t).count(); }

TEST(StalledSoundFile, F1GoesOnWithoutTheSoundAndEscEndsAtOnce) {
    SKIP_WITHOUT_FUSE();
    Session session;
    StallingMount mount(session.soundPath().parent_path(), session.folder() / "fuse.log");
    ASSERT_EQ(mount.error(), "");
    session.startGame();
    ASSERT_EQ(waitForFrame(session, powerOn()), "");

    const TimePoint pressed = SteadyClock::now();
    session.key("F1");
    ASSERT_TRUE(mount.readStarted()) << "the game didn't read the sound file";
    EXPECT_EQ(waitForFrame(session, {"starting picture", GameModel::startingPicture(), {1}}, kGivenUp), "")
        << "the game still waited for the file " << msSince(pressed) << " ms after F1";
    std::printf("the starting picture came %lld ms after F1\n", msSince(pressed));
    EXPECT_TRUE(noSoundWritten(session.audioOut()));

    // The reading given up still hangs: Esc's sound is skipped at once.
    const TimePoint esc = SteadyClock::now();
    session.key("Escape");
    ASSERT_TRUE(session.game().waitExit(kAtOnce)) << "Esc didn't end the game at once";
    std::printf("Esc ended the game in %lld ms\n", msSince(esc));
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
    EXPECT_EQ(session.gameErrors().find("morvaine:"), std::string::npos) << session.gameErrors();
}

class SignalWhileReading : public ::testing::TestWithParam<int> {};

TEST_P(SignalWhileReading, EndsTheGameAtOnceWithStatus0) {
    SKIP_WITHOUT_FUSE();
    const int signal = GetParam();
    Session session;
    StallingMount mount(session.soundPath().parent_path(), session.folder() / "fuse.log");
    ASSERT_EQ(mount.error(), "");
    session.startGame();
    ASSERT_EQ(waitForFrame(session, powerOn()), "");
    std::unique_ptr<Child> f1 = session.startKey("F1");
    ASSERT_TRUE(mount.readStarted()) << "the game didn't read the sound file";
    std::this_thread::sleep_for(milliseconds(200));  // well inside the stalled read

    const TimePoint sent = SteadyClock::now();
    ASSERT_EQ(::kill(session.game().pid(), signal), 0);
    ASSERT_TRUE(session.game().waitExit(kAtOnce))
        << "the game still ran " << msSince(sent) << " ms after SIG" << sigabbrev_np(signal);
    std::printf(
        "ended %lld ms after SIG%s during the stalled read\n",
        static_cast<long long>(std::chrono::duration_cast<milliseconds>(session.game().endSeen() - sent).count()),
        sigabbrev_np(signal));
    EXPECT_EQ(session.game().exitCode(), 0) << "wait status " << session.game().status().value_or(-1);
    EXPECT_EQ(session.gameErrors().find("morvaine:"), std::string::npos) << session.gameErrors();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileReading, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& p) { return std::string(sigabbrev_np(p.param)); });

}  // namespace
}  // namespace morvaine::window_test
