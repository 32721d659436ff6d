/*
 * On Linux, holds back SIGTERM, SIGINT and SIGHUP and makes them readable on a descriptor.
 */
#include "host/sdl/signals.h"

#include <poll.h>

#include <signal.h>
#include <unistd.h>
#include <initializer_list>
#if defined(__linux__)
#include <sys/signalfd.h>
#endif

namespace morvaine {

EndSignals::EndSignals() {
#if defined(__linux__)
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, s);
    // Threads inherit the mask, so this must come before any are started.
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    // Without the descriptor the signals keep their default action.
    if (fd_ < 0) pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
#endif
}

EndSignals::~EndSignals() {
    if (fd_ >= 0) ::close(fd_);
}

bool EndSignals::arrived() {
    // Polled, not read: the signal stays pending for other waits on the descriptor.
    if (!arrived_ && fd_ >= 0) {
        pollfd p{fd_, POLLIN, 0};
        arrived_ = ::poll(&p, 1, 0) > 0;
    }
    return arrived_;
}

}  // namespace morvaine
