// The form's named timers (TimerId) and their intervals. Every timer is off
// when the program starts and no rule changes an interval.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scene/keyed_table.h"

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
    Count,
};

struct TimerInfo {
    TimerId id;
    std::string_view name;
    std::uint32_t intervalMs;
};

// clang-format off
inline constexpr auto kTimers = std::to_array<TimerInfo>({
    {TimerId::MuoviOmino,  "MuoviOmino",  400},
    {TimerId::Aria,        "Aria",        200},
    {TimerId::aspetta,     "aspetta",     400},
    {TimerId::TestaTurtle, "TestaTurtle", 1600},
    {TimerId::tarta1,      "tarta1",      800},
    {TimerId::tarta2,      "tarta2",      800},
    {TimerId::tarta3,      "tarta3",      800},
    {TimerId::tarta4,      "tarta4",      800},
    {TimerId::tarta5,      "tarta5",      800},
    {TimerId::Engine,      "Engine",      1},
    {TimerId::Fishone,     "Fishone",     1600},
    {TimerId::Fishtwo,     "Fishtwo",     800},
    {TimerId::Fishthree,   "Fishthree",   800},
    {TimerId::Fishfour,    "Fishfour",    800},
    {TimerId::Fishfive,    "Fishfive",    800},
});
// clang-format on
static_assert(keyedInOrder<TimerId>(kTimers), "one row for each timer, in the order of TimerId");

inline constexpr int kTimerCount = static_cast<int>(kTimers.size());

constexpr const TimerInfo& timerInfo(TimerId id) { return kTimers[static_cast<std::size_t>(id)]; }

// Ticks due at the same moment may come in any order. The engine's comes
// first: it is the cheapest and seldom changes the screen, so it is not kept
// waiting behind another tick's redraw. The rest keep the table's order.
constexpr int tieRank(TimerId id) { return id == TimerId::Engine ? -1 : static_cast<int>(id); }

// The resurfacing timer of turtle n, n = 1 .. 5.
constexpr TimerId tartaTimer(int n) { return static_cast<TimerId>(static_cast<int>(TimerId::tarta1) + n - 1); }

}  // namespace morvaine
