// What the wave device is given of a sound file: its format, as a
// WAVEFORMATEX, and its samples, both from the game's reading of the file's
// layout (host/runtime/wav_layout.h): the byte rate and block align as the
// checked layout has them, the samples in whole blocks and at most the
// game's longest sound.
#pragma once

#include <optional>
#include <vector>

namespace morvaine {

struct WaveSamples {
    std::vector<unsigned char> format;  // the checked format chunk, at least a WAVEFORMATEX's size
    std::vector<unsigned char> data;
};

// Nothing when the file is not a WAV the game plays.
std::optional<WaveSamples> waveSamples(const std::vector<unsigned char>& file);

}  // namespace morvaine
