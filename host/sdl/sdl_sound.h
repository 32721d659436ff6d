// "Play a sound and wait" on SDL audio: the call returns once the last
// sample has left the device, and at once when the file is missing, is not
// a WAV the game plays (wav_layout.h), or there is no audio device. The file
// is read within bounds (sound_reading.h).
//
// The device is opened, run and closed by a thread of its own, so that the
// game never waits on it without a bound: a device that takes no samples
// for a short time is given up silently, as if there were none, and is left
// to its thread; so is one that won't close. An ending signal (signals.h)
// ends the wait at once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/runtime/runtime.h"
#include "host/sdl/sound_reading.h"

namespace morvaine {

class SdlSound final : public SoundPlayer {
public:
    // signalFd: readable when an ending signal has come; -1: none is watched.
    explicit SdlSound(std::string besideDir, int signalFd = -1)
        : besideDir_(std::move(besideDir)), signalFd_(signalFd) {}
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;
    void playAndWait(std::string_view path) override;
    // While a sound plays, fd (the display connection) readable calls
    // onReadable: the events are read into SDL's queue, where they wait, so
    // that none piles up unread meanwhile.
    void watchWhileWaiting(int fd, std::function<void()> onReadable) {
        watchedFd_ = fd;
        onReadable_ = std::move(onReadable);
    }

    // True once a device was left behind, stuck: the program must then end
    // without SDL's own end (SDL_Quit), which would wait for it for ever.
    static bool deviceLeftBehind();

    struct Device;  // one sound's device, shared with its thread

private:
    std::string besideDir_;
    int signalFd_;
    int watchedFd_ = -1;
    std::function<void()> onReadable_;
    SoundFileReader reader_;
    std::shared_ptr<Device> last_;  // the last sound's device, closed or being closed
};

}  // namespace morvaine
