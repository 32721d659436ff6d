// Keeps the libraries SDL loads from writing to standard error while SDL
// sets up video or audio: the game itself reports nothing but its own line
// when it can't start. (libwayland complains when there is no session
// folder, ALSA when there is no sound card.) What they write goes into a
// pipe of the object's own, never read and dropped with it, which needs no
// /dev/null (a sandbox or a container may have none); the pipe doesn't
// block its writers when it is full, their words are lost.
#pragma once

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace morvaine {

class QuietStderr {
public:
#if defined(__unix__)
    QuietStderr() {
        // The read end is kept open, so that a write finds a reader and
        // raises no SIGPIPE.
        if (::pipe2(sink_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        saved_ = ::dup(2);
        if (saved_ >= 0) ::dup2(sink_[1], 2);
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
            std::clearerr(stderr);  // a full pipe's refusal is not the game's
        }
        for (const int fd : sink_)
            if (fd >= 0) ::close(fd);
    }
#endif
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
    int sink_[2] = {-1, -1};
};

}  // namespace morvaine
