// "Play a sound and wait" on SDL audio: the call returns once the last
// sample has left the device, and at once when the file is missing, is not
// a WAV that SDL can read, or there is no audio device.
#pragma once

#include <string>
#include <thread>

#include "host/runtime/runtime.h"

namespace morvaine {

class SdlSound final : public SoundPlayer {
public:
    explicit SdlSound(std::string besideDir) : besideDir_(std::move(besideDir)) {}
    ~SdlSound() override;
    void playAndWait(std::string_view path) override;

private:
    void finishClosing();

    std::string besideDir_;
    std::thread closing_;  // the last device, being closed
    bool audioUp_ = false;
};

}  // namespace morvaine
