// The game's thread waiting on one of its helper threads (the sound
// device's, the sound file's reading): for the helper's news, or a message
// that may ask the game to end, until a deadline. Key-downs are not looked
// at; they wait in their order.
#pragma once

#include <windows.h>

#include <functional>

#include "host/shell/sound_watchdog.h"

namespace morvaine {

// False once the game is to end (endAsked, called after the wait, says so).
bool waitForNews(HANDLE news, SoundTime deadline, const std::function<bool()>& endAsked);

}  // namespace morvaine
