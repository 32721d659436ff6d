// Sleeping until the next timer is due or an event comes, to the
// microsecond: the loop never spins, and with no timer on it does not wake
// at all. On X11 it waits on the display connection itself; elsewhere on
// SDL's own wait, rounded up to whole milliseconds.
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>

namespace morvaine {

class EventWait {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit EventWait(SDL_Window* window);
    // Returns true when events may be waiting, false when the deadline came.
    bool until(std::optional<TimePoint> deadline);

private:
    int displayFd_ = -1;
};

}  // namespace morvaine
