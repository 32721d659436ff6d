#include "host/sdl/sound_reading.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstring>

#include "host/runtime/regular_file_posix.h"
#include "host/runtime/sound_file.h"
#include "host/sdl/news_wait.h"
#include "host/shell/sound_watchdog.h"

namespace morvaine {

namespace {

using Steady = std::chrono::steady_clock;

// A request: the paths to look at in order, each ending in a NUL, in one
// message with the pipe's write end; room for three of the longest paths.
constexpr std::size_t kRequestBytes = 3 * 4096 + 64;

// The reading process, forked from a program with threads: it makes only
// the calls such a child may make, and allocates nothing. It takes a
// request, copies the first file it finds into the pipe, says it is done
// and closes the pipe, which ends the game's reading; it ends when the
// game's end of the socket goes.
[[noreturn]] void serveReadings(pid_t game) {
#if defined(__linux__)
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != game) ::_exit(0);
#else
    (void)game;
#endif
    // A pipe the game has given up answers with EPIPE, not a signal.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
    static char request[kRequestBytes];
    for (;;) {
        iovec part{request, sizeof request - 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        msghdr m{};
        m.msg_iov = &part;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(0, &m, MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(0);
        int to = -1;
        const cmsghdr* c = CMSG_FIRSTHDR(&m);
        if (c && c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) std::memcpy(&to, CMSG_DATA(c), sizeof to);
        if ((m.msg_flags & MSG_TRUNC) == 0 && to >= 0) {
            request[n] = '\0';
            for (const char* name = request; name < request + n; name += std::strlen(name) + 1)
                if (copyRegularFile(name, kLargestSoundFile, to) > 0) break;
        }
        // Said before the pipe's end, so that the game, seeing that end,
        // finds this process free for the next reading.
        const char done = 1;
        ::send(0, &done, 1, MSG_NOSIGNAL);
        if (to >= 0) ::close(to);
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
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    pid_ = child;
    socket_ = ends[0];
    asked_ = 0;
    return true;
}

void SoundFileReader::forget() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    // Not waited for: a process held by a hung mount can't end until it
    // answers. A process that has ended is reaped now, one that is ending
    // at the next look.
    while (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) < 0 && errno == EINTR) {}
    pid_ = -1;
    asked_ = 0;
}

bool SoundFileReader::stillHangs() {
    if (pid_ < 0) return false;
    char done[16];
    for (;;) {
        const ssize_t n = ::recv(socket_, done, sizeof done, 0);
        if (n > 0) {
            asked_ -= static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        // The process has gone (killed, say): the next reading starts another.
        ::kill(pid_, SIGKILL);
        forget();
        return false;
    }
    return asked_ > 0;
}

int SoundFileReader::ask(const std::vector<std::string>& paths) {
    std::string request;
    for (const std::string& p : paths) request.append(p).push_back('\0');
    if (request.size() >= kRequestBytes) return -1;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    iovec part{request.data(), request.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr m{};
    m.msg_iov = &part;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fds[1], sizeof fds[1]);
    ssize_t sent = 0;
    while ((sent = ::sendmsg(socket_, &m, MSG_NOSIGNAL)) < 0 && errno == EINTR) {}
    ::close(fds[1]);
    if (sent < 0) {
        ::close(fds[0]);
        return -1;
    }
    ++asked_;
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return fds[0];
}

std::optional<std::vector<unsigned char>> SoundFileReader::read(std::string_view rulesPath,
                                                                const std::string& besideDir, int signalFd,
                                                                int watchedFd,
                                                                const std::function<void()>& onReadable) {
    // It would hang on the same mount.
    if (stillHangs()) return std::nullopt;
    const std::vector<std::string> paths = soundSearchPaths(rulesPath, besideDir);
    int from = pid_ >= 0 ? ask(paths) : -1;
    if (from < 0) {
        // No process yet (it couldn't be started), or it has just gone.
        if (pid_ >= 0) {
            ::kill(pid_, SIGKILL);
            forget();
        }
        if (!start()) return std::nullopt;
        from = ask(paths);
        if (from < 0) return std::nullopt;
    }

    std::vector<unsigned char> bytes;
    bool ended = false, failed = false;
    const auto look = [&] {
        unsigned char part[16384];
        for (;;) {
            const ssize_t n = ::read(from, part, sizeof part);
            if (n > 0) {
                bytes.insert(bytes.end(), part, part + n);
                if (bytes.size() > kLargestSoundFile) failed = true;
                if (!failed) continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN) failed = true;
            if (n == 0) ended = true;  // the process has copied the file, or found none
            break;
        }
        return Look{ended || failed, bytes.size(), std::nullopt};
    };
    const WatchEnd end = watch(
        Watchdog::forReading(Steady::now()), [] { return Steady::now(); }, look, [&](SoundTime deadline) {
            return waitForReadable(from, signalFd, deadline, watchedFd, onReadable) != News::Signal;
        });
    ::close(from);
    // A reading that came to its end has said so on the socket already.
    if (end == WatchEnd::Over) stillHangs();
    if (end != WatchEnd::Over || failed || bytes.empty()) return std::nullopt;
    return bytes;
}

}  // namespace morvaine
