#include "host/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace morvaine {

EventWait::EventWait(SDL_Window* window) {
#if defined(__linux__)
    // Linux lets a sleeping thread wake up to 50 us late by default, to save
    // power; a tick due at a millisecond should come at that millisecond.
    prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
#endif
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        displayFd_ = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

bool EventWait::until(std::optional<TimePoint> deadline) {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    if (deadline && *deadline <= now) return false;
    if (displayFd_ >= 0) {
        pollfd fd{displayFd_, POLLIN, 0};
        timespec timeout{};
        timespec* timeoutPtr = nullptr;
        if (deadline) {
            const auto left = duration_cast<nanoseconds>(*deadline - now).count();
            timeout.tv_sec = static_cast<time_t>(left / 1000000000);
            timeout.tv_nsec = static_cast<long>(left % 1000000000);
            timeoutPtr = &timeout;
        }
        const int r = ppoll(&fd, 1, timeoutPtr, nullptr);
        // A signal (SDL turns SIGINT and SIGTERM into a quit event) also wakes us.
        return r != 0;
    }
    int ms = -1;
    if (deadline) ms = static_cast<int>(duration_cast<milliseconds>(*deadline - now + 999us).count());
    return SDL_WaitEventTimeout(nullptr, ms) != 0;
}

}  // namespace morvaine
