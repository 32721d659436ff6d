// "Play a sound and wait" on the Windows wave device (waveOut): the call
// returns once the device has played the last sample, and at once when the
// file is missing, is not a WAV the game plays (wav_check.h) or there is no
// sound device. A sound longer than the game's cap plays only that long.
//
// The wait is bounded: a device that stops taking samples for a short time
// is given up, and a close or the end of the session, noticed meanwhile,
// stops the sound at once. Key-downs wait in their order until it ends.
#pragma once

#include <functional>
#include <string>

#include "host/runtime/runtime.h"

namespace morvaine {

class WaveSound final : public SoundPlayer {
public:
    // besideDir: the program's folder, where the sound is looked for after
    // the current folder. endAsked: handles the requests to end that came
    // meanwhile and tells whether the game is to end.
    WaveSound(std::string besideDir, std::function<bool()> endAsked)
        : besideDir_(std::move(besideDir)), endAsked_(std::move(endAsked)) {}
    void playAndWait(std::string_view path) override;

private:
    std::string besideDir_;
    std::function<bool()> endAsked_;
};

}  // namespace morvaine
