// libFuzzer target for the sound loader: whatever bytes stand in the sound
// file, decoding them neither crashes, reads out of bounds nor asks for
// more memory than the file could justify; what it accepts is a sound the
// device can be fed with (whole frames, at most kLongestSound long).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/runtime/wav_check.h"
#include "host/sdl/sound_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<morvaine::DecodedSound> sound = morvaine::decodeSound(std::vector<unsigned char>(data, data + size));
    if (!sound) return 0;
    const auto rate = static_cast<std::uint32_t>(sound->spec.freq);
    const std::uint32_t frameBytes = SDL_AUDIO_BITSIZE(sound->spec.format) / 8u * sound->spec.channels;
    if (rate < morvaine::kLowestRate || rate > morvaine::kHighestRate || frameBytes == 0 ||
        sound->length % frameBytes != 0 || sound->length / frameBytes > rate * morvaine::kLongestSound.count() ||
        sound->duration > morvaine::kLongestSound)
        std::abort();
    // Every byte handed to the device must be readable.
    unsigned sum = 0;
    for (Uint32 i = 0; i < sound->length; i += 512) sum += sound->samples.get()[i];
    sum += sound->samples.get()[sound->length - 1];
    return static_cast<int>(sum & 0u);
}
