// The waits of a sound on a virtual clock, to the millisecond: a scripted
// device or reading moves on (or doesn't) at given moments, and the watch
// ends when and how the game's figures say.
#include "host/shell/sound_watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace morvaine {
namespace {

using std::chrono::milliseconds;
constexpr long long kNever = std::numeric_limits<long long>::max();

// What the watched thing does, in ms from the start of the watch.
struct Script {
    long long firstStep = kNever;    // opened, or the first part read
    long long stepEvery = 10;        // then a step this often
    long long lastStep = kNever;     // until here
    long long overAt = kNever;       // played or read
    long long endsAtKnown = kNever;  // from here on the moment it will be over is known: endsAt
    long long endsAt = kNever;
    long long endAskedAt = kNever;  // a request to end comes
};

// Runs watch() on a virtual clock that jumps to the next moment anything
// happens; returns how it ended and when, in ms.
struct Outcome {
    WatchEnd end;
    long long atMs;
};
Outcome run(const Script& s, bool device, milliseconds soundLength = milliseconds(2000)) {
    const SoundTime start{};
    long long t = 0;
    const auto now = [&] { return start + milliseconds(t); };
    const auto steps = [&](long long at) -> std::uint64_t {
        if (at < s.firstStep) return 0;
        return 1 + static_cast<std::uint64_t>((std::min(at, s.lastStep) - s.firstStep) / s.stepEvery);
    };
    const auto look = [&] {
        Look l;
        l.over = t >= s.overAt;
        l.progress = steps(t);
        if (t >= s.endsAtKnown) l.endsAt = start + milliseconds(s.endsAt);
        return l;
    };
    const auto waitUntil = [&](SoundTime deadline) {
        long long next = static_cast<long long>(std::chrono::duration_cast<milliseconds>(deadline - start).count());
        for (const long long at : {s.overAt, s.endsAtKnown, s.endAskedAt})
            if (at > t) next = std::min(next, at);
        if (t >= s.firstStep && t < s.lastStep) next = std::min(next, t + 1);  // the next step may come
        if (t < s.firstStep) next = std::min(next, s.firstStep);
        t = std::max(next, t);
        return t < s.endAskedAt;
    };
    const Watchdog dog = device ? Watchdog::forDevice(now(), soundLength) : Watchdog::forReading(now());
    const WatchEnd end = watch(dog, now, look, waitUntil);
    return {end, t};
}

struct Case {
    const char* name;
    bool device;
    Script script;
    WatchEnd end;
    long long atMs;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SoundWatchdog : public ::testing::TestWithParam<Case> {};

TEST_P(SoundWatchdog, EndsWhenAndAsTheFiguresSay) {
    const Case& c = GetParam();
    const Outcome o = run(c.script, c.device);
    EXPECT_EQ(o.end, c.end);
    EXPECT_EQ(o.atMs, c.atMs);
}

// The device: opened within kOpeningDevice (1 s), a step at least every
// kStalledDevice (500 ms), at most opening + the sound's 2 s + 500 ms. The
// reading: a part at least every 1 s, 5 s in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundWatchdog,
    ::testing::Values(
        Case{"DevicePlaysToItsEnd", true, {.firstStep = 300, .lastStep = 2300, .overAt = 2300}, WatchEnd::Over, 2300},
        Case{"DevicePlayedAtTheKnownEnd",
             true,
             {.firstStep = 300, .lastStep = 2100, .endsAtKnown = 1800, .endsAt = 2300},
             WatchEnd::Over,
             2300},
        Case{"DeviceNeverOpens", true, {}, WatchEnd::GivenUp, 1000},
        Case{"DeviceOpensLate", true, {.firstStep = 1200, .overAt = 1300}, WatchEnd::GivenUp, 1000},
        Case{"DeviceStopsTakingSamples", true, {.firstStep = 300, .lastStep = 1000}, WatchEnd::GivenUp, 1500},
        Case{"DeviceNeverEnds", true, {.firstStep = 300}, WatchEnd::GivenUp, 3500},
        Case{"DeviceFailsAtOnce", true, {.overAt = 0}, WatchEnd::Over, 0},
        Case{"EndAskedDuringTheSound", true, {.firstStep = 300, .endAskedAt = 700}, WatchEnd::EndAsked, 700},
        Case{"FileReadAtOnce", false, {.overAt = 0}, WatchEnd::Over, 0},
        Case{"FileReadInParts", false, {.firstStep = 900, .stepEvery = 900, .overAt = 4500}, WatchEnd::Over, 4500},
        Case{"FileNeverAnswers", false, {}, WatchEnd::GivenUp, 1000},
        Case{"FileStallsAfterAPart", false, {.firstStep = 400, .lastStep = 1500}, WatchEnd::GivenUp, 2500},
        Case{"FileReadTooSlowly", false, {.firstStep = 100, .stepEvery = 100}, WatchEnd::GivenUp, 5000},
        Case{"EndAskedDuringTheReading", false, {.endAskedAt = 250}, WatchEnd::EndAsked, 250}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

struct CloseCase {
    const char* name;
    long long closedAt, endAskedAt;
    Closing result;
    long long atMs;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class DeviceClose : public ::testing::TestWithParam<CloseCase> {};

// A stopped device is waited for as long as it is given (here the 200 ms
// of the end of the game), and no longer once the game is to end.
TEST_P(DeviceClose, IsWaitedForWithinItsBound) {
    const CloseCase& c = GetParam();
    long long t = 0;
    const SoundTime start{};
    const auto now = [&] { return start + milliseconds(t); };
    const Closing result = waitForClose(
        kClosingAtTheEnd, now, [&] { return t >= c.closedAt; },
        [&](SoundTime deadline) {
            t = std::min<long long>(
                {std::chrono::duration_cast<milliseconds>(deadline - start).count(), c.closedAt, c.endAskedAt});
            return t < c.endAskedAt;
        });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(t, c.atMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceClose,
                         ::testing::Values(CloseCase{"AlreadyClosed", 0, kNever, Closing::Closed, 0},
                                           CloseCase{"ClosesInTime", 150, kNever, Closing::Closed, 150},
                                           CloseCase{"Stuck", kNever, kNever, Closing::Stuck, 200},
                                           CloseCase{"EndAsked", kNever, 50, Closing::EndAsked, 50}),
                         [](const ::testing::TestParamInfo<CloseCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace morvaine
