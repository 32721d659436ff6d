// Waiting for the next thing to do: a window message, or the moment the
// next tick is due. The moment is kept by a high-resolution waitable timer
// where Windows has one (Windows 10 1803 and later), else by an ordinary
// waitable timer, whose resolution timeBeginPeriod(1) brings to a
// millisecond on older Windows.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>

namespace morvaine {

class NextWake {
public:
    NextWake();
    ~NextWake();
    NextWake(const NextWake&) = delete;
    NextWake& operator=(const NextWake&) = delete;

    // Returns when a message is waiting in the thread's queue or at the
    // given moment (none: only for a message). Messages already waiting
    // return at once.
    void until(std::optional<std::chrono::steady_clock::time_point> at);

private:
    HANDLE timer_ = nullptr;
    bool period_ = false;  // timeBeginPeriod took effect
};

}  // namespace morvaine
