// A sound file's bytes made into samples for an SDL audio device: nothing
// when the file is not a WAVE file the game plays (host/runtime/wav_layout.h)
// or SDL can't decode it. SDL decodes only the bytes the checked layout
// gives to play, so the sound is at most kLongestSound long.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace morvaine {

struct DecodedSound {
    struct Free {
        void operator()(Uint8* b) const { SDL_FreeWAV(b); }
    };
    SDL_AudioSpec spec{};
    std::unique_ptr<Uint8, Free> samples;
    Uint32 length = 0;  // bytes, whole frames only
    std::chrono::microseconds duration{0};
};

std::optional<DecodedSound> decodeSound(std::vector<unsigned char> file);

}  // namespace morvaine
