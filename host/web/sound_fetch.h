// The bounds of the page's fetch of the sound file (page/bounded_fetch.js),
// the same for the page and for its service worker's copy of the file: the
// page asks the program for them (exports.cpp), and the build writes them
// into the worker (cmake/web_version.cmake reads them from here).
#pragma once

#include <chrono>
#include <cstddef>

#include "host/runtime/sound_file.h"

namespace morvaine {

// An answer that sends nothing for this long is given up.
inline constexpr std::chrono::milliseconds kSoundFetchSilence{1000};
// An answer that has not ended in this long is given up.
inline constexpr std::chrono::milliseconds kSoundFetchWhole{3000};
// No more than this of an answer is read: the largest sound file the game
// reads on any host.
inline constexpr std::size_t kSoundFetchLargest = kLargestSoundFile;

}  // namespace morvaine
