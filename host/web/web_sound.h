// "Play a sound and wait" with WebAudio: the handler is suspended (the call
// does not return) until the page says the sound has ended; at once when
// audio has not been unlocked by a gesture, can't start, or the file is
// missing, empty or not a WAV.
#pragma once

#include "host/runtime/runtime.h"

namespace morvaine {

class WebSound final : public SoundPlayer {
public:
    void playAndWait(std::string_view path) override;
};

}  // namespace morvaine
