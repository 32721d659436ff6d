#include "host/sdl/sound_reading.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "host/runtime/regular_file_posix.h"
#include "host/runtime/sound_file.h"
#include "host/sdl/news_wait.h"

namespace morvaine {

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A local file is read in a few milliseconds; a large one on a slow share
// comes in parts, each of which counts as progress.
constexpr auto kNoProgress = 1000ms;
constexpr auto kAtMost = 5000ms;

// Starts the process that copies the first file of paths into a pipe, and
// returns the pipe's end to read; -1 when it can't be started. The process
// is the child of a child that ends at once, so that no one has to wait
// for it: it ends by itself when its reading ends, or when it writes into
// a pipe nobody reads any more.
int startCopy(const std::vector<std::string>& paths) {
    std::vector<const char*> names;
    names.reserve(paths.size());
    for (const std::string& p : paths) names.push_back(p.c_str());
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that a forked child of a program with threads may make.
        if (::fork() == 0) {
            // Nothing of the game's is kept open (its display connection,
            // standard output): the pipe becomes descriptor 0, the rest goes.
            ::dup2(fds[1], 0);
            ::close_range(1, ~0U, 0);
            for (const char* name : names)
                if (copyRegularFile(name, kLargestSoundFile, 0) > 0) break;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        return -1;
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return fds[0];
}

}  // namespace

SoundFileReader::~SoundFileReader() {
    if (abandoned_ >= 0) ::close(abandoned_);
}

bool SoundFileReader::stillHangs() {
    if (abandoned_ < 0) return false;
    // What came since is thrown away, so that the process is never held by
    // a full pipe; the end of the pipe tells that it has gone.
    unsigned char part[16384];
    ssize_t n = 0;
    while ((n = ::read(abandoned_, part, sizeof part)) > 0) {}
    if (n < 0 && errno == EAGAIN) return true;
    ::close(abandoned_);
    abandoned_ = -1;
    return false;
}

std::optional<std::vector<unsigned char>> SoundFileReader::read(std::string_view rulesPath,
                                                                const std::string& besideDir, int signalFd,
                                                                int watchedFd,
                                                                const std::function<void()>& onReadable) {
    // It would hang on the same mount.
    if (stillHangs()) return std::nullopt;
    const int from = startCopy(soundSearchPaths(rulesPath, besideDir));
    if (from < 0) return std::nullopt;

    std::vector<unsigned char> bytes;
    const auto latest = Steady::now() + kAtMost;
    auto giveUp = std::min(latest, Steady::now() + kNoProgress);
    for (;;) {
        const News news = waitForReadable(from, signalFd, giveUp, watchedFd, onReadable);
        if (news == News::Signal) break;
        if (news == News::None) {
            if (Steady::now() < giveUp) continue;
            abandoned_ = from;
            return std::nullopt;
        }
        unsigned char part[16384];
        const ssize_t n = ::read(from, part, sizeof part);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) {  // the end: the process has copied the file, or found none
            ::close(from);
            if (n < 0 || bytes.empty()) return std::nullopt;
            return bytes;
        }
        bytes.insert(bytes.end(), part, part + n);
        if (bytes.size() > kLargestSoundFile) break;
        giveUp = std::min(latest, Steady::now() + kNoProgress);
    }
    ::close(from);
    return std::nullopt;
}

}  // namespace morvaine
