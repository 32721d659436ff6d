// libFuzzer target for the reading of the sound file: whatever bytes stand
// in it, reading its layout, making the file to play of it and decoding
// that neither crash, read out of bounds nor ask for more memory than the
// file could justify. What the layout gives to play lies in the file, in
// whole blocks, at most kLongestSound long; the file made to play reads back
// to the same layout; and what the desktop decodes of it is a sound the
// device can be fed with, no longer than the layout says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "host/runtime/wav_layout.h"
#include "host/sdl/sound_decode.h"

namespace {

bool sameLayout(const morvaine::WavLayout& a, const morvaine::WavLayout& b) {
    return a.encoding == b.encoding && a.channels == b.channels && a.rate == b.rate &&
           a.bitsPerSample == b.bitsPerSample && a.blockAlign == b.blockAlign && a.framesPerBlock == b.framesPerBlock &&
           a.dataSize == b.dataSize;
}

void checkLayout(std::span<const unsigned char> file, const morvaine::WavLayout& l) {
    if (l.channels == 0 || l.rate < morvaine::kLowestRate || l.rate > morvaine::kHighestRate || l.blockAlign == 0 ||
        l.framesPerBlock == 0 || l.dataSize == 0 || l.dataSize % l.blockAlign != 0 || l.dataAt > file.size() ||
        l.dataSize > file.size() - l.dataAt || l.formatAt + l.formatSize > file.size() ||
        l.frames() > std::uint64_t{l.rate} * morvaine::kLongestSound.count() || l.duration() > morvaine::kLongestSound)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> file(data, size);
    const std::optional<morvaine::WavLayout> layout = morvaine::readWavLayout(file);
    const std::optional<morvaine::PlayableWav> playable = morvaine::playableWav(file);
    std::optional<morvaine::DecodedSound> sound = morvaine::decodeSound(std::vector<unsigned char>(data, data + size));
    if (layout.has_value() != playable.has_value() || (sound && !layout)) std::abort();
    if (!layout) return 0;
    checkLayout(file, *layout);
    const std::optional<morvaine::WavLayout> again = morvaine::readWavLayout(playable->file);
    if (!again || !sameLayout(*again, *layout) || !sameLayout(*again, playable->layout) ||
        again->dataAt != playable->layout.dataAt ||
        morvaine::checkedFormat(file, *layout) != morvaine::checkedFormat(playable->file, *again))
        std::abort();
    checkLayout(playable->file, *again);
    if (!sound) return 0;
    const auto rate = static_cast<std::uint32_t>(sound->spec.freq);
    const std::uint32_t frameBytes = SDL_AUDIO_BITSIZE(sound->spec.format) / 8u * sound->spec.channels;
    if (rate != layout->rate || frameBytes == 0 || sound->length % frameBytes != 0 ||
        sound->length / frameBytes > layout->frames() || sound->duration > layout->duration())
        std::abort();
    // Every byte handed to the device must be readable.
    unsigned sum = 0;
    for (Uint32 i = 0; i < sound->length; i += 512) sum += sound->samples.get()[i];
    sum += sound->samples.get()[sound->length - 1];
    return static_cast<int>(sum & 0u);
}
