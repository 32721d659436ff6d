/*
 * Checks the bytes as a playable WAVE file, lets SDL decode what the check gives back, and trims
 * the result to whole frames that the layout also counts.
 */
#include "host/sdl/sound_decode.h"

#include <algorithm>
#include <climits>

#include "host/runtime/wav_layout.h"

namespace morvaine {

std::optional<DecodedSound> decodeSound(std::vector<unsigned char> file) {
    const std::optional<PlayableWav> wav = playableWav(file);
    if (!wav || wav->file.size() > INT_MAX) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(wav->file.data(), static_cast<int>(wav->file.size()));
    if (!rw) return std::nullopt;
    DecodedSound sound;
    Uint8* raw = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw whether or not the load succeeds.
    if (!SDL_LoadWAV_RW(rw, 1, &sound.spec, &raw, &length)) return std::nullopt;
    sound.samples.reset(raw);
    // The decoder's frames are the layout's; never more are played.
    const std::uint32_t frameBytes = SDL_AUDIO_BITSIZE(sound.spec.format) / 8u * sound.spec.channels;
    // Zero would be divided by in the next step.
    if (frameBytes == 0 || static_cast<std::uint32_t>(sound.spec.freq) != wav->layout.rate) return std::nullopt;
    const std::uint64_t frames = std::min<std::uint64_t>(length / frameBytes, wav->layout.frames());
    if (frames == 0) return std::nullopt;
    sound.length = static_cast<Uint32>(frames * frameBytes);
    // In microseconds: 22050 frames at 44100 Hz give 500000.
    sound.duration = std::chrono::microseconds(static_cast<long long>(frames * 1000000 / wav->layout.rate));
    return sound;
}

}  // namespace morvaine
