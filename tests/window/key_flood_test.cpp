// A flood of synthetic key presses, 50,000 key-downs a second through XTest:
// the game keeps its memory, answers Esc and SIGTERM while it lasts, and
// goes back to sleep when it stops. The bounds below are generous, for a
// loaded machine and the sanitized build: they catch a game that runs away
// (hundreds of MB, a core spinning for minutes), not a slow one; the
// figures themselves are printed.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/window/long_sound.h"
#include "tests/window/process_stats.h"
#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

constexpr long kKeyDownsPerSecond = 50000;
constexpr long kMoreMemoryKb = 16L * 1024;  // beyond what the game held before the flood
constexpr milliseconds kAnswer{5000};       // for Esc or SIGTERM sent during the flood

// The flood's length: MORVAINE_FLOOD_SECONDS, else the given default.
int floodSeconds(int otherwise) {
    const char* s = std::getenv("MORVAINE_FLOOD_SECONDS");
    return s && *s ? std::atoi(s) : otherwise;
}

std::unique_ptr<Child> startFlood(Session& session, int seconds) {
    Child::Options o;
    o.argv = builtProgramCommand(MORVAINE_KEY_FLOOD, {session.displayName(), std::to_string(kKeyDownsPerSecond),
                                                      std::to_string(seconds), "Right", "Left"});
    o.env = environmentWithout({});
    o.out = session.folder() / "flood.out";
    o.err = session.folder() / "flood.err";
    return std::make_unique<Child>(o);
}

// The flood starts on the power-on display and goes on through F1's sound
// (2 s, during which the game reads no events, so they pile up) and on
// into play, where most presses come while a step is under way and are
// dropped by the rules.
// Returns the flood; `before` is the game's resident memory before it.
std::unique_ptr<Child> floodThroughTheStartSound(Session& session, int seconds, long& before) {
    installSound(session, longSound(milliseconds(2000)));
    // The sanitized build keeps freed memory aside for a while (up to 256 MB)
    // to catch late uses: that would be counted as the game's here.
    session.startGame({}, {"ASAN_OPTIONS=quarantine_size_mb=1"});
    EXPECT_EQ(waitForFrame(session, {"power-on display", GameModel::powerOn(), {0}}), "");
    before = residentKb(session.game().pid());
    std::unique_ptr<Child> flood = startFlood(session, seconds);
    std::this_thread::sleep_for(milliseconds(200));
    session.key("F1");
    return flood;
}

// Watches the game's memory while the flood lasts; the most it held.
long watchMemory(Session& session, Child& flood) {
    long most = 0;
    while (flood.running() && session.game().running()) {
        most = std::max(most, residentKb(session.game().pid()));
        std::this_thread::sleep_for(milliseconds(100));
    }
    return most;
}

TEST(KeyFlood, MemoryStaysAndTheGameSleepsAgainWhenItEnds) {
    Session session;
    const int seconds = floodSeconds(10);
    long before = 0;
    std::unique_ptr<Child> flood = floodThroughTheStartSound(session, seconds, before);
    const pid_t game = session.game().pid();
    const long most = watchMemory(session, *flood);
    ASSERT_TRUE(session.game().running()) << "the game ended in the flood: " << session.gameErrors();
    ASSERT_TRUE(flood->waitExit(kEventually));
    ASSERT_EQ(flood->exitCode(), 0) << readFile(session.folder() / "flood.err");
    std::printf("%s", readFile(session.folder() / "flood.out").c_str());
    std::printf("resident memory: %ld kB before the flood, at most %ld kB during it\n", before, most);
    EXPECT_LT(most - before, kMoreMemoryKb);

    // A second after the flood the game sleeps again: over the next two
    // seconds it uses a small part of a core (a runaway uses all of it).
    std::this_thread::sleep_for(milliseconds(1000));
    const double cpu0 = cpuSeconds(game);
    std::this_thread::sleep_for(milliseconds(2000));
    const double busy = (cpuSeconds(game) - cpu0) / 2.0;
    std::printf("CPU from 1 s to 3 s after the flood: %.1f %% of a core\n", busy * 100);
    EXPECT_LT(busy, 0.25);
    const long after = residentKb(game);
    std::printf("resident memory 3 s after the flood: %ld kB\n", after);
    EXPECT_LT(after - before, kMoreMemoryKb);

    session.key("Escape");
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "Esc didn't end the game after the flood";
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
}

// Esc or SIGTERM in the middle of the flood ends the game.
struct EndInFlood {
    const char* name;
    void (*send)(Session&);
};

const EndInFlood kEnds[] = {
    {"Esc", [](Session& s) { s.key("Escape"); }},
    {"SIGTERM", [](Session& s) { ::kill(s.game().pid(), SIGTERM); }},
};

void PrintTo(const EndInFlood& e, std::ostream* os) { *os << e.name; }

class KeyFloodEnd : public ::testing::TestWithParam<EndInFlood> {};

TEST_P(KeyFloodEnd, EndsTheGameWhileTheFloodGoesOn) {
    Session session;
    long before = 0;
    std::unique_ptr<Child> flood = floodThroughTheStartSound(session, 30, before);
    std::this_thread::sleep_for(milliseconds(3000));
    ASSERT_TRUE(flood->running());
    ASSERT_TRUE(session.game().running()) << session.gameErrors();

    const TimePoint sent = SteadyClock::now();
    GetParam().send(session);
    const bool ended = session.game().waitExit(kAnswer);
    const auto took = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - sent);
    std::printf("%s during the flood: the game %s after %lld ms\n", GetParam().name, ended ? "ended" : "still ran",
                static_cast<long long>(took.count()));
    ASSERT_TRUE(ended) << GetParam().name << " didn't end the game in the flood";
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
    EXPECT_TRUE(flood->running()) << "the flood had ended first";
}

INSTANTIATE_TEST_SUITE_P(KeyFlood, KeyFloodEnd, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndInFlood>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace morvaine::window_test
