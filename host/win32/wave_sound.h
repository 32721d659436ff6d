// "Play a sound and wait" on the Windows wave device (waveOut): the call
// returns once the device has played the last sample, and at once when the
// file is missing, is not a WAV the game plays (wav_layout.h) or there is no
// sound device. A sound longer than the game's cap plays only that long.
//
// Each sound has a thread of its own, which reads the file, then opens the
// device, feeds it and closes it, so that the game never waits on either
// without a bound (sound_watchdog.h): a file on a hung share or a stalled
// mount that gives nothing for a second, or takes five, is given up as if
// there were none, and while it still hangs the sound is skipped at once; a
// device that takes no samples for a short time is given up silently, and
// so is one that won't close. Either is left to its thread. A close, Alt+F4
// or the end of the session, noticed meanwhile, ends the wait at once.
// Key-downs wait in their order until the call returns.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/runtime/runtime.h"

namespace morvaine {

class WaveSound final : public SoundPlayer {
public:
    // besideDir: the program's folder, where the sound is looked for after
    // the current folder. endAsked: handles the requests to end that came
    // meanwhile and tells whether the game is to end.
    WaveSound(std::string besideDir, std::function<bool()> endAsked);
    ~WaveSound() override;
    WaveSound(const WaveSound&) = delete;
    WaveSound& operator=(const WaveSound&) = delete;
    void playAndWait(std::string_view path) override;

    // True once a device or a reading of the sound file was left behind,
    // stuck: the program must then end without the C runtime's and the
    // DLLs' ends, which could wait for it.
    static bool deviceLeftBehind();

    struct Playing;  // one sound on the device, shared with its thread

private:
    std::string besideDir_;
    std::function<bool()> endAsked_;
    std::shared_ptr<Playing> last_;  // the last sound, closed or closing
};

}  // namespace morvaine
