// Reading the sound file without ever hanging the game on it. A file on a
// hung mount (a network share gone quiet, a stalled FUSE file system) can
// hold whoever reads it past every signal, even SIGKILL, until the mount
// answers; so the file is read by a process of its own, which sends the
// bytes through a pipe while the game's thread waits on it, watching the
// ending signals and reading the display's events into SDL's queue. A
// reading that makes no progress for a second, or takes five, is given up
// as if there were no file, and its process is left to its read; while it
// still hangs there, the sound is skipped at once, without another wait.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvaine {

class SoundFileReader {
public:
    SoundFileReader() = default;
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    // The bytes of the sound file the rules name, from the first place of
    // soundSearchPaths (sound_file.h) that holds a regular file of at most
    // kLargestSoundFile bytes; nothing when there is none, when the reading
    // is given up, or when an ending signal comes (signalFd readable)
    // meanwhile. watchedFd readable calls onReadable.
    std::optional<std::vector<unsigned char>> read(std::string_view rulesPath, const std::string& besideDir,
                                                   int signalFd, int watchedFd,
                                                   const std::function<void()>& onReadable);

private:
    // Whether the reading given up last still hangs.
    bool stillHangs();

    int abandoned_ = -1;  // the pipe from the reading given up last
};

}  // namespace morvaine
