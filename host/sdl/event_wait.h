// Sleeping until the next timer is due, an event comes or an ending signal
// (signals.h), to the microsecond: the loop never spins, and with no timer
// on it does not wake at all. On X11 it waits on the display connection and
// the signals' descriptor together; elsewhere on SDL's own wait, rounded up
// to whole milliseconds and in slices short enough to see a signal soon.
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>

namespace morvaine {

class EventWait {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    EventWait(SDL_Window* window, int signalFd);
    // Returns true when events may be waiting, false when the deadline came.
    bool until(std::optional<TimePoint> deadline);
    // The display connection waited on; -1 where SDL's own wait is used.
    int displayFd() const { return displayFd_; }

private:
    int displayFd_ = -1;
    int signalFd_ = -1;
};

}  // namespace morvaine
