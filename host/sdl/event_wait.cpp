#include "host/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace morvaine {

EventWait::EventWait(SDL_Window* window, int signalFd) : signalFd_(signalFd) {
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

namespace {

// Waits for the display connection or the signals until the deadline (none:
// for ever). Returns true when it woke for one of them.
bool pollUntil(int fd, int signalFd, std::optional<EventWait::TimePoint> deadline) {
    using namespace std::chrono;
    pollfd watched[2] = {{fd, POLLIN, 0}, {signalFd, POLLIN, 0}};
    timespec timeout{};
    timespec* timeoutPtr = nullptr;
    if (deadline) {
        const auto left = std::max<long long>(0, duration_cast<nanoseconds>(*deadline - steady_clock::now()).count());
        timeout.tv_sec = static_cast<time_t>(left / 1000000000);
        timeout.tv_nsec = static_cast<long>(left % 1000000000);
        timeoutPtr = &timeout;
    }
    return ppoll(watched, 2, timeoutPtr, nullptr) != 0;
}

}  // namespace

bool EventWait::until(std::optional<TimePoint> deadline) {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    if (deadline && *deadline <= now) return false;
    if (displayFd_ >= 0) {
        // Out of a long sleep a core can take a millisecond or more to come
        // back: wake early, in steps, and take the last stretch warm. Short
        // waits start warm.
        if (deadline && *deadline - now > 2ms)
            for (const auto early : {3000us, 1000us, 300us})
                if (*deadline - steady_clock::now() > early && pollUntil(displayFd_, signalFd_, *deadline - early))
                    return true;
        return pollUntil(displayFd_, signalFd_, deadline);
    }
    constexpr int kSliceMs = 50;
    int ms = kSliceMs;
    if (deadline) ms = std::min(ms, static_cast<int>(duration_cast<milliseconds>(*deadline - now + 999us).count()));
    // A slice that ends with nothing is a wake-up all the same, so that the
    // loop looks at the signals; with no deadline it comes at once again.
    return SDL_WaitEventTimeout(nullptr, ms) != 0 || !deadline || steady_clock::now() < *deadline;
}

}  // namespace morvaine
