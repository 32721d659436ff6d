// What every host plays of a sound file, read in one place: the layout of a
// RIFF WAVE file (its encoding, channels, rate, bits, block and where its
// samples lie), checked so that it can be played as it says, and the samples
// cut to whole blocks, to what the file holds and to the longest sound the
// game plays. The length played comes from the checked layout, never from
// the file's own byte rate or block align, so that a lying header can't make
// a sound longer or a device read past its samples.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morvaine {

inline constexpr std::uint32_t kLowestRate = 4000;     // Hz
inline constexpr std::uint32_t kHighestRate = 384000;  // Hz
// Far above any sound the game ships: a longer sound plays this long.
inline constexpr std::chrono::seconds kLongestSound{10};

// The encodings the game plays: those every host's decoder or device takes.
enum class WavEncoding : std::uint8_t { Pcm, Float, ALaw, MuLaw, MsAdpcm, ImaAdpcm, Count };

struct WavLayout {
    WavEncoding encoding = WavEncoding::Pcm;  // an extensible file's from its subformat
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;            // frames a second
    std::uint16_t bitsPerSample = 0;   // of one channel's sample: 4 for ADPCM
    std::uint16_t blockAlign = 0;      // bytes of a block: one frame, or an ADPCM block
    std::uint32_t framesPerBlock = 0;  // 1, or the frames an ADPCM block decodes to
    std::size_t formatAt = 0;          // the format chunk's body in the file
    std::size_t formatSize = 0;
    std::size_t dataAt = 0;    // the first byte of the samples in the file
    std::size_t dataSize = 0;  // the bytes to play: whole blocks, at most kLongestSound

    std::uint64_t frames() const { return blockAlign == 0 ? 0 : dataSize / blockAlign * framesPerBlock; }
    std::chrono::microseconds duration() const;
    // The byte rate of the checked layout (rounded up for ADPCM).
    std::uint32_t bytesPerSecond() const;
};

// The layout of a file the game plays; nothing when it plays none: not a
// WAVE file, no format chunk before the data chunk, an encoding outside
// WavEncoding, no channel or more than 255, a rate outside kLowestRate ..
// kHighestRate, bits or a block align the encoding doesn't have, or not one
// whole block of samples.
std::optional<WavLayout> readWavLayout(std::span<const unsigned char> file);

// The format chunk's body as a device is told it: the file's fields, with
// the byte rate and block align of the checked layout, and only the bytes
// its encoding uses (16 for plain PCM, float and the two laws).
// layout is the one readWavLayout gave for this file.
std::vector<unsigned char> checkedFormat(std::span<const unsigned char> file, const WavLayout& layout);

// The sound as a WAVE file of its own, for a decoder that takes a whole
// file (SDL, WebAudio, a core's player): the checked format chunk and the
// bytes to play, nothing else, with layout giving where they are in it.
struct PlayableWav {
    std::vector<unsigned char> file;
    WavLayout layout;
};
// Nothing when the file is not one the game plays.
std::optional<PlayableWav> playableWav(std::span<const unsigned char> file);

}  // namespace morvaine
