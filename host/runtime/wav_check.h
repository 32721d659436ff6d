// What the game plays: a RIFF WAVE file whose sample rate sound hardware
// can play. A data chunk that declares more bytes than the file holds is
// cut to what it holds before any decoder sees it, so that a few bytes can't
// ask for gigabytes.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace morvaine {

inline constexpr std::uint32_t kLowestRate = 4000;     // Hz
inline constexpr std::uint32_t kHighestRate = 384000;  // Hz
// Far above any sound the game ships: a longer sound plays this long.
inline constexpr std::chrono::seconds kLongestSound{10};

// False when the file is not a WAVE file the game plays; else true, with
// the data chunk's declared length cut to the bytes that follow it.
bool checkWav(std::vector<unsigned char>& file);

// For a host that hands the whole file to a decoder (the page's WebAudio):
// a file checkWav took, cut to its first kLongestSound of sound, so that no
// longer sound is decoded at all. A shorter one stays as it is.
void cutToLongestSound(std::vector<unsigned char>& file);

}  // namespace morvaine
