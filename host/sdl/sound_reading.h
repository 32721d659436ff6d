// Reading the sound file without ever hanging the game on it. A file on a
// hung mount (a network share gone quiet, a stalled FUSE file system) can
// hold whoever reads it past every signal, even SIGKILL, until the mount
// answers; so the file is read by a process of its own, which sends the
// bytes through a pipe while the game's thread waits on it, watching the
// ending signals and reading the display's events into SDL's queue. A
// reading that makes no progress for a second, or takes five
// (sound_watchdog.h), is given up as if there were no file, and the process
// is left to its read; while it still hangs there, the sound is skipped at
// once, without another wait.
//
// The process is started once, when the reader is made (before the window,
// so that a sound costs no fork of the game), and takes every reading after
// that over a socket: the paths go to it, the file's bytes and the end of
// the reading come back. It is the game's only child, reaped when it ends
// (the game may be process 1 of a namespace, where no one else would), and
// it ends with the game.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvaine {

class SoundFileReader {
public:
    SoundFileReader();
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
    // Starts the reading process; false when it can't be started.
    bool start();
    enum class Answer { Waiting, Ended, Gone };
    // Takes what came on the socket: parts of the current reading go into
    // bytes, those of readings given up are thrown away. Ended once the
    // current reading has ended; Gone when the process has, or the file is
    // too large.
    Answer take(std::vector<unsigned char>* bytes);
    // True while a reading given up still hangs.
    bool stillHangs();
    // Reaps the reading process, gone or made to go.
    void forget();
    // Hands the process a reading; false when it can't take it.
    bool ask(const std::vector<std::string>& paths);

    pid_t pid_ = -1;
    int socket_ = -1;  // to the process: requests; from it: the answers
    int asked_ = 0;    // readings handed over whose end hasn't come
};

}  // namespace morvaine
