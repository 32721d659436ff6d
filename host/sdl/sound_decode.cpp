#include "host/sdl/sound_decode.h"

#include <climits>

#include "host/runtime/wav_check.h"

namespace morvaine {

std::optional<DecodedSound> decodeSound(std::vector<unsigned char> file) {
    if (file.size() > INT_MAX || !checkWav(file)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!rw) return std::nullopt;
    DecodedSound sound;
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &sound.spec, &raw, &length)) return std::nullopt;
    sound.samples.reset(raw);
    // SDL may have decoded to another rate than the file declared.
    const auto rate = static_cast<std::uint32_t>(sound.spec.freq);
    const std::uint32_t frameBytes = SDL_AUDIO_BITSIZE(sound.spec.format) / 8u * sound.spec.channels;
    if (frameBytes == 0 || rate < kLowestRate || rate > kHighestRate) return std::nullopt;
    std::uint64_t frames = length / frameBytes;
    frames = std::min<std::uint64_t>(frames, rate * static_cast<std::uint64_t>(kLongestSound.count()));
    if (frames == 0) return std::nullopt;
    sound.length = static_cast<Uint32>(frames * frameBytes);
    sound.duration = std::chrono::microseconds(static_cast<long long>(frames * 1000000 / rate));
    return sound;
}

}  // namespace morvaine
