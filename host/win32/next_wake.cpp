/*
 * Sleeps the thread until input or a given moment. The timer is made once and set anew for each
 * wait, with the wait's own timeout as the fallback.
 */
#include "host/win32/next_wake.h"

#include <mmsystem.h>

// In Windows' headers since the 1803 SDK, not yet in mingw-w64's.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace morvaine {

NextWake::NextWake() {
    period_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!timer_) timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

NextWake::~NextWake() {
    if (timer_) CloseHandle(timer_);
    // Each timeBeginPeriod that succeeded must be matched by one timeEndPeriod with the same
    // value.
    if (period_) timeEndPeriod(1);
}

void NextWake::until(std::optional<std::chrono::steady_clock::time_point> at) {
    DWORD count = 0;
    DWORD timeout = INFINITE;
    if (at) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*at - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        LARGE_INTEGER due{};
        // Rounded up so the wait does not end before the tick is due: 150 ns becomes 2 units, not
        // 1.
        due.QuadPart = -static_cast<LONGLONG>((left.count() + 99) / 100);  // relative, in 100 ns
        if (timer_ && SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE))
            count = 1;
        else  // no timer: the wait's own timeout, rounded up
            timeout = static_cast<DWORD>((left.count() + 999999) / 1000000);
    }
    // Without MWMO_INPUTAVAILABLE, input already seen by an earlier peek but left in the queue
    // would not end the wait.
    MsgWaitForMultipleObjectsEx(count, count ? &timer_ : nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // A message may have ended the wait with the timer still running.
    if (count) CancelWaitableTimer(timer_);
}

}  // namespace morvaine
