// The core's whole state as a save state: the rules' state record, the
// timers, the clock, both sets of sprite flags (as the rules left them and
// as the frame shows them), the sound being held, the keys waiting behind it
// and the buttons held. A fixed size, little-endian, behind a magic and a
// version; anything else is refused whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "game/game_state.h"
#include "host/runtime/timer_bank.h"
#include "scene/sprite_table.h"

namespace morvaine {

// At most this many key-downs wait behind a sound; later ones are dropped.
inline constexpr std::size_t kMostWaitingKeys = 16;
// The latest frame a state may be at: over a century at 60 frames a second.
inline constexpr std::uint64_t kLatestFrame = 1ull << 38;

struct WaitingKey {
    std::uint64_t ms = 0;  // when it came
    std::uint16_t keyCode = 0;
    std::uint16_t shift = 0;
};

struct SavedGame {
    std::uint64_t frame = 0;  // frames run so far
    std::uint64_t clockMs = 0;
    bool ended = false;
    GameState state;
    TimerBank::Slots timers{};
    std::array<bool, kSpriteCount> liveFlags{};
    std::array<bool, kSpriteCount> shownFlags{};
    bool holding = false;          // the rules wait for the sound until clockMs
    std::uint32_t soundFrame = 0;  // the sound's samples played so far
    std::uint8_t padHeld = 0;      // a bit a key role
    std::uint8_t keysHeld = 0;
    std::uint8_t waitingCount = 0;
    std::array<WaitingKey, kMostWaitingKeys> waiting{};
};

// Frame n's time on the game's clock, from the count alone, so nothing drifts.
constexpr std::uint64_t frameMs(std::uint64_t frame) { return frame * 1000 / 60; }

std::size_t savedGameSize();
// Writes the state into out, which holds savedGameSize() bytes.
void writeSavedGame(const SavedGame& game, std::span<unsigned char> out);
// The state in bytes, or nothing when they are not one this core wrote:
// another size, magic or version, or a value out of its range. soundFrames
// and soundMs are the sound the core holds for (0 when it has none).
std::optional<SavedGame> readSavedGame(std::span<const unsigned char> bytes, std::size_t soundFrames,
                                       std::uint64_t soundMs);

}  // namespace morvaine
