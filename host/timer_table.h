// The fifteen named timers and their intervals. Every timer is off when the
// program starts and no rule changes an interval.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace morvaine {

enum class TimerId : std::uint8_t {
    MuoviOmino,
    Aria,
    aspetta,
    TestaTurtle,
    tarta1,
    tarta2,
    tarta3,
    tarta4,
    tarta5,
    Engine,
    Fishone,
    Fishtwo,
    Fishthree,
    Fishfour,
    Fishfive,
};

inline constexpr int kTimerCount = 15;

struct TimerInfo {
    std::string_view name;
    std::uint32_t intervalMs;
};

inline constexpr std::array<TimerInfo, kTimerCount> kTimers{{
    {"MuoviOmino", 400},
    {"Aria", 200},
    {"aspetta", 400},
    {"TestaTurtle", 1600},
    {"tarta1", 800},
    {"tarta2", 800},
    {"tarta3", 800},
    {"tarta4", 800},
    {"tarta5", 800},
    {"Engine", 1},
    {"Fishone", 1600},
    {"Fishtwo", 800},
    {"Fishthree", 800},
    {"Fishfour", 800},
    {"Fishfive", 800},
}};

constexpr const TimerInfo& timerInfo(TimerId id) { return kTimers[static_cast<std::size_t>(id)]; }

// Ticks due at the same moment may come in any order. The engine's comes
// first: it is the cheapest and seldom changes the screen, so it is not kept
// waiting behind another tick's redraw. The rest keep the table's order.
constexpr int tieRank(TimerId id) { return id == TimerId::Engine ? -1 : static_cast<int>(id); }

// The resurfacing timer of turtle n, n = 1 .. 5.
constexpr TimerId tartaTimer(int n) { return static_cast<TimerId>(static_cast<int>(TimerId::tarta1) + n - 1); }

}  // namespace morvaine
