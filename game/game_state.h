// The game state record of the form: every value a 16-bit signed integer,
// 0 when the program starts. Flags hold 0 or 1 and are tested by equality.
#pragma once

#include <cstdint>

namespace morvaine {

struct GameState {
    std::int16_t GameOn = 0;
    std::int16_t Busy = 0;
    std::int16_t Position = 0;
    std::int16_t Carrying = 0;
    std::int16_t StepRight = 0;
    std::int16_t StepLeft = 0;
    std::int16_t HandOver = 0;
    std::int16_t FishPos1 = 0, FishPos2 = 0, FishPos3 = 0, FishPos4 = 0, FishPos5 = 0;
    std::int16_t FishActive1 = 0, FishActive2 = 0, FishActive3 = 0, FishActive4 = 0, FishActive5 = 0;
    std::int16_t LoopIndex = 0;

    bool operator==(const GameState&) const = default;
};

}  // namespace morvaine
