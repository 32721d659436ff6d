// A runtime put back from what another one showed of itself (its state
// record, timers, ended flag, the scene's flags and the clock) goes on
// exactly as the one it was taken from: the same flag changes at the same
// milliseconds, the same state and timers at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/keys.h"
#include "host/runtime/game_driver.h"
#include "host/runtime/virtual_clock.h"

namespace morvaine {
namespace {

struct Key {
    std::uint64_t ms;
    std::uint16_t code;
};

// A delivery and a wait on the first turtle until it dives under the porter.
const std::vector<Key> kScript = {
    {0, kKeyF1},       {500, kKeyRight},  {900, kKeyRight},  {1300, kKeyRight},   {1700, kKeyRight},
    {2100, kKeyRight}, {2500, kKeyRight}, {2900, kKeyLeft},  {3300, kKeyLeft},    {3700, kKeyLeft},
    {4100, kKeyLeft},  {4500, kKeyLeft},  {8000, kKeyRight}, {12000, kKeyEscape},
};
constexpr std::uint64_t kEndMs = 13000;
constexpr std::uint64_t kSoundMs = 120;

// The game on a virtual clock, logging every flag change with its time.
struct VirtualGame {
    VirtualGame() : sound(clock, kSoundMs), driver(pictures, clock, sound) {
        driver.scene().setFlagListener([this](SetId set, int index, bool visible) {
            log.push_back(std::to_string(clock.nowMs()) + (visible ? " show " : " hide ") + std::string(setName(set)) +
                          "(" + std::to_string(index) + ")");
        });
        driver.load();
    }
    // Plays the script from its key `next` on, up to ms.
    void playUntil(std::size_t& next, std::uint64_t ms) {
        for (; next < kScript.size() && kScript[next].ms <= ms; ++next) {
            driver.advanceTo(clock, kScript[next].ms);
            driver.keyDown(kScript[next].code, 0);
        }
        driver.advanceTo(clock, ms);
    }

    ScenePictures pictures;
    VirtualClock clock;
    VirtualSound sound;
    GameDriver driver;
    std::vector<std::string> log;
};

void putBack(VirtualGame& from, VirtualGame& to) {
    const Runtime& r = from.driver.runtime();
    to.driver.runtime().restore(r.state(), r.timers().slots(), r.ended());
    for (int row = 0; row < kSpriteCount; ++row) {
        const SpriteSpec& s = kSprites[static_cast<std::size_t>(row)];
        to.driver.scene().setVisible(s.set, s.index, r.scene().visibleRow(row));
    }
    to.clock.set(from.clock.nowMs());
    to.log.clear();
}

bool sameTimers(const TimerBank& a, const TimerBank& b) {
    for (std::size_t i = 0; i < kTimerCount; ++i) {
        const TimerBank::Slot &x = a.slots()[i], &y = b.slots()[i];
        if (x.on != y.on || x.idle != y.idle || x.due != y.due) return false;
    }
    return true;
}

struct Moment {
    const char* name;
    std::uint64_t ms;
};

class RestoredRuntime : public testing::TestWithParam<Moment> {};

TEST_P(RestoredRuntime, GoesOnAsTheRunItWasTakenFrom) {
    const std::uint64_t at = GetParam().ms;
    VirtualGame whole, part, restored;
    std::size_t nextWhole = 0, nextPart = 0;
    whole.playUntil(nextWhole, at);
    part.playUntil(nextPart, at);
    putBack(part, restored);
    whole.log.clear();

    std::size_t nextRestored = nextPart;
    whole.playUntil(nextWhole, kEndMs);
    restored.playUntil(nextRestored, kEndMs);

    EXPECT_FALSE(whole.log.empty()) << "nothing happened after the moment";
    EXPECT_EQ(restored.log, whole.log);
    EXPECT_TRUE(restored.driver.runtime().state() == whole.driver.runtime().state());
    EXPECT_TRUE(sameTimers(restored.driver.runtime().timers(), whole.driver.runtime().timers()));
    EXPECT_EQ(restored.driver.ended(), whole.driver.ended());
    EXPECT_EQ(restored.clock.nowMs(), whole.clock.nowMs());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Moments, RestoredRuntime, testing::Values(
    Moment{"before_play", 0},
    Moment{"after_the_start_sound", 200},
    Moment{"during_a_step", 700},
    Moment{"during_the_hand_over", 2700},
    Moment{"while_the_receiver_takes_the_parcel", 3000},
    Moment{"during_the_walk_back", 4800},
    Moment{"idle_engine_ticks", 6001},
    Moment{"during_a_dive", 9800}),
    [](const testing::TestParamInfo<Moment>& moment) { return std::string(moment.param.name); });
// clang-format on

}  // namespace
}  // namespace morvaine
