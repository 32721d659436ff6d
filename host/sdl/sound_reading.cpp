#include "host/sdl/sound_reading.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/runtime/regular_file_posix.h"
#include "host/runtime/sound_file.h"
#include "host/sdl/news_wait.h"
#include "host/shell/sound_watchdog.h"

namespace morvaine {

namespace {

using Steady = std::chrono::steady_clock;

// A request is one message: the paths to look at in order, each ending in
// a NUL; room for three of the longest paths.
constexpr std::size_t kRequestBytes = 3 * 4096 + 64;
// The answer is messages of one tag byte and what follows it: the file's
// bytes in parts, then the end of the reading.
constexpr unsigned char kPart = 'p';
constexpr unsigned char kEnd = 'e';
// How long a reading is waited for before the display's events are read
// meanwhile.
constexpr std::chrono::milliseconds kDisplayUnwatched{2};

// The reading process, forked from a program with threads: it makes only
// the calls such a child may make, and allocates nothing. It takes a
// request, sends the first file it finds, then the end; it ends when the
// game's end of the socket goes, and with the game.
[[noreturn]] void serveReadings(pid_t game) {
#if defined(__linux__)
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != game) ::_exit(0);
#else
    (void)game;
#endif
    static char request[kRequestBytes];
    for (;;) {
        const ssize_t n = ::recv(0, request, sizeof request - 1, MSG_TRUNC);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(0);
        if (static_cast<std::size_t>(n) < sizeof request) {  // longer: cut, and not looked for
            request[n] = '\0';
            for (const char* name = request; name < request + n; name += std::strlen(name) + 1)
                if (sendRegularFile(name, kLargestSoundFile, 0, kPart) > 0) break;
        }
        while (::send(0, &kEnd, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {}
    }
}

}  // namespace

SoundFileReader::SoundFileReader() { start(); }

SoundFileReader::~SoundFileReader() {
    if (pid_ < 0) return;
    // A process waiting for a request ends at once and is reaped; one held
    // by a hung mount ends with the signal as soon as the mount lets it.
    const bool hangs = stillHangs();
    if (pid_ < 0) return;
    const pid_t pid = pid_;
    ::kill(pid, SIGKILL);
    forget();
    if (!hangs)
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

bool SoundFileReader::start() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
    const pid_t game = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // Nothing of the game's is kept open (its display connection,
        // standard output): the socket becomes descriptor 0, the rest goes.
        ::dup2(ends[1], 0);
        ::close_range(1, ~0U, 0);
        serveReadings(game);
    }
    ::close(ends[1]);
    if (child < 0) {
        ::close(ends[0]);
        return false;
    }
    pid_ = child;
    socket_ = ends[0];
    asked_ = 0;
    return true;
}

void SoundFileReader::forget() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    // Not waited for: a process held by a hung mount can't end until it
    // answers. One that has ended is reaped now.
    while (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) < 0 && errno == EINTR) {}
    pid_ = -1;
    asked_ = 0;
}

SoundFileReader::Answer SoundFileReader::take(std::vector<unsigned char>* bytes) {
    unsigned char message[1 + kFilePart];
    for (;;) {
        const ssize_t n = ::recv(socket_, message, sizeof message, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return Answer::Waiting;
        if (n <= 0) {  // the process has gone (killed, say): the next reading starts another
            ::kill(pid_, SIGKILL);
            forget();
            return Answer::Gone;
        }
        if (message[0] == kEnd) {
            if (--asked_ == 0) return Answer::Ended;
        } else if (asked_ == 1 && bytes) {  // a part of this reading, not of one given up
            bytes->insert(bytes->end(), message + 1, message + n);
            if (bytes->size() > kLargestSoundFile) {  // grown while read: the rest is not taken
                ::kill(pid_, SIGKILL);
                forget();
                return Answer::Gone;
            }
        }
    }
}

bool SoundFileReader::stillHangs() {
    // What a reading given up still sends is thrown away, so that the
    // process is never held by a full socket; its end tells it has gone.
    return asked_ > 0 && take(nullptr) == Answer::Waiting;
}

bool SoundFileReader::ask(const std::vector<std::string>& paths) {
    std::string request;
    for (const std::string& p : paths) request.append(p).push_back('\0');
    if (request.size() >= kRequestBytes) return false;
#if defined(__linux__)
    // The process waits on the game's own core, which is awake, rather than
    // on another that may first have to wake from its sleep: that can take
    // longer than the reading of a missing file.
    cpu_set_t here;
    CPU_ZERO(&here);
    if (const int cpu = ::sched_getcpu(); cpu >= 0) {
        CPU_SET(cpu, &here);
        ::sched_setaffinity(pid_, sizeof here, &here);
    }
#endif
    ssize_t sent = 0;
    while ((sent = ::send(socket_, request.data(), request.size(), MSG_NOSIGNAL | MSG_DONTWAIT)) < 0 &&
           errno == EINTR) {}
    if (sent < 0) return false;
    ++asked_;
    return true;
}

std::optional<std::vector<unsigned char>> SoundFileReader::read(std::string_view rulesPath,
                                                                const std::string& besideDir, int signalFd,
                                                                int watchedFd,
                                                                const std::function<void()>& onReadable) {
    // It would hang on the same mount.
    if (stillHangs()) return std::nullopt;
    const std::vector<std::string> paths = soundSearchPaths(rulesPath, besideDir);
    if (pid_ < 0 || !ask(paths)) {
        // No process yet (it couldn't be started), or it has just gone.
        if (pid_ >= 0) {
            ::kill(pid_, SIGKILL);
            forget();
        }
        if (!start() || !ask(paths)) return std::nullopt;
    }

    std::vector<unsigned char> bytes;
    Answer answer = Answer::Waiting;
    const auto look = [&] {
        if (answer == Answer::Waiting) answer = take(&bytes);
        return Look{answer != Answer::Waiting, bytes.size(), std::nullopt};
    };
    // A missing or local file is answered within a fraction of a
    // millisecond; the display's events are read only in a longer wait,
    // not in front of the frame the key is waiting for.
    const SoundTime started = Steady::now();
    const SoundTime displayWatched = started + kDisplayUnwatched;
    const WatchEnd end = watch(
        Watchdog::forReading(started), [] { return Steady::now(); }, look,
        [&](SoundTime deadline) {
            if (Steady::now() < displayWatched)
                return waitForReadable(socket_, signalFd, std::min(deadline, displayWatched)) != News::Signal;
            return waitForReadable(socket_, signalFd, deadline, watchedFd, onReadable) != News::Signal;
        });
    if (end != WatchEnd::Over || answer != Answer::Ended || bytes.empty()) return std::nullopt;
    return bytes;
}

}  // namespace morvaine
