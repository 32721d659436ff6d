// The move sound as the core plays it: audio/move.wav, compiled in, passed
// through the game's WAV check and 10 s cap, and made into the frontend's
// samples (16-bit stereo at kSampleRate). While it plays, the game holds
// (libretro_game.h); its length in milliseconds is the time the rules wait.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morvaine {

inline constexpr std::uint32_t kSampleRate = 48000;  // Hz: 800 samples a frame at 60 frames a second

struct CoreSound {
    std::vector<std::int16_t> samples;  // left, right, left, ...
    std::uint64_t lengthMs = 0;         // the rules wait this long
    std::size_t frames() const { return samples.size() / 2; }
};

// Nothing when the file is not a WAV the game plays, or one whose samples
// are neither integer PCM (8 to 32 bits) nor 32-bit float.
std::optional<CoreSound> makeCoreSound(std::vector<unsigned char> file);

// The compiled-in move sound, once; nothing when it does not pass.
const std::optional<CoreSound>& moveSound();

}  // namespace morvaine
