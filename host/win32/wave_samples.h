// What the wave device is given of a sound file: its format, as a
// WAVEFORMATEX, and its samples, once the file has passed the game's WAV
// check (host/runtime/wav_check.h), in whole frames and at most the game's
// longest sound.
#pragma once

#include <optional>
#include <vector>

namespace morvaine {

struct WaveSamples {
    std::vector<unsigned char> format;  // the format chunk, at least a WAVEFORMATEX's size
    std::vector<unsigned char> data;
};

// Nothing when the file is not a WAV the game plays or holds no whole frame.
std::optional<WaveSamples> waveSamples(std::vector<unsigned char> file);

}  // namespace morvaine
