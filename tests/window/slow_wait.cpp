// Preloaded into the game by a test: every ppoll starts only after a pause,
// which widens the moment between the game's last look at its events and its
// wait, so that a signal sent then lands in it for sure.
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <thread>

extern "C" int ppoll(struct pollfd* fds, nfds_t n, const struct timespec* timeout, const sigset_t* mask) {
    using Ppoll = int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*);
    static const auto real = reinterpret_cast<Ppoll>(dlsym(RTLD_NEXT, "ppoll"));
    // sleep_until goes on sleeping after a signal handler has run.
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(300));
    return real(fds, n, timeout, mask);
}
