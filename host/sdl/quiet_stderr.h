// Keeps the libraries SDL loads from writing to standard error while SDL
// sets up video or audio: the game itself reports nothing but its own line
// when it can't start. (libwayland complains when there is no session
// folder, ALSA when there is no sound card.)
#pragma once

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace morvaine {

class QuietStderr {
public:
#if defined(__unix__) || defined(__APPLE__)
    QuietStderr() : saved_(::dup(2)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
    }
#endif
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace morvaine
