// Reading the sound file without ever hanging the game on it: a file on a
// hung share or a stalled mount can hold whoever reads it for as long as
// the mount is quiet, so the file is read by a thread of its own while the
// game's thread waits on it, watching the requests to end. A reading that
// makes no progress for a second, or takes five (sound_watchdog.h), is
// given up as if there were no file, and its thread is left to its read;
// while it still hangs there, the sound is skipped at once, without
// another wait.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvaine {

class SoundReadingThread {
public:
    // endAsked: handles the requests to end that came meanwhile and tells
    // whether the game is to end.
    explicit SoundReadingThread(std::function<bool()> endAsked) : endAsked_(std::move(endAsked)) {}

    // The bytes of the sound file the rules name, from the first place of
    // soundSearchPaths (sound_file.h) that holds a regular file of at most
    // kLargestSoundFile bytes; nothing when there is none, when the reading
    // is given up or the game is to end meanwhile.
    std::optional<std::vector<unsigned char>> read(std::string_view rulesPath, const std::string& besideDir);

    // True once a reading was left behind, stuck: the program must then end
    // without the C runtime's and the DLLs' ends, which could wait for it.
    static bool leftBehind();

    struct Reading;  // one reading, shared with its thread

private:
    std::function<bool()> endAsked_;
    std::shared_ptr<Reading> hanging_;  // the reading given up last
};

}  // namespace morvaine
