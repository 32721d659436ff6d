// A sound device that stops taking samples in the middle of F1's sound: SDL's
// disk audio driver writes into a named pipe whose reader never reads, so
// the device's own thread blocks for good once the pipe is full. The game
// gives the sound up and starts, and its end (Esc, or SIGTERM) doesn't wait
// for the stuck device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/window/long_sound.h"
#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

struct EndCase {
    const char* name;
    void (*end)(Session&);
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

const EndCase kEnds[] = {
    {"Esc", [](Session& s) { s.key("Escape"); }},
    {"SIGTERM", [](Session& s) { ::kill(s.game().pid(), SIGTERM); }},
};

class StuckDevice : public ::testing::TestWithParam<EndCase> {};

TEST_P(StuckDevice, TheGameGoesOnAndEndsWithoutWaitingForIt) {
    Session session;
    installSound(session, longSound(milliseconds(6000)));  // 264 KB; the pipe holds 64 KiB
    ASSERT_EQ(::mkfifo(session.audioOut().c_str(), 0600), 0);
    const int reader = ::open(session.audioOut().c_str(), O_RDONLY | O_NONBLOCK);  // open, never read
    ASSERT_GE(reader, 0);
    session.startGame();
    const std::vector<Expected> frames{{"power-on display", GameModel::powerOn(), {0}},
                                       {"starting picture", GameModel::startingPicture(), {1}}};
    ASSERT_EQ(waitForFrame(session, frames[0]), "");

    session.key("F1");
    const WatchResult shown = watchUntil(session, frames, "starting picture");
    EXPECT_EQ(shown.error, "");
    ASSERT_TRUE(shown.saw("starting picture")) << "the game didn't go on after the device stopped";

    const TimePoint sent = SteadyClock::now();
    GetParam().end(session);
    const bool ended = session.game().waitExit(milliseconds(5000));
    ::close(reader);
    ASSERT_TRUE(ended) << "the end waited for the stuck device";
    std::printf(
        "%s ended the game %lld ms after it was sent\n", GetParam().name,
        static_cast<long long>(std::chrono::duration_cast<milliseconds>(session.game().endSeen() - sent).count()));
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
}

INSTANTIATE_TEST_SUITE_P(Sound, StuckDevice, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace morvaine::window_test
