// What waking on time costs on Windows (or Wine), whatever program does it:
// a loop that only waits for its next due time, with the wait the Windows
// game uses (a high-resolution waitable timer waited on with
// MsgWaitForMultipleObjectsEx, timeBeginPeriod(1) for older Windows).
//
//   morvaine-tick-floor PERIOD_MS COUNT
//
// Prints "count median p99 max" of the lateness in milliseconds, and
// "high-resolution" or "plain" for the timer it got.
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Missing from mingw-w64's headers.
constexpr DWORD kHighResolutionTimer = 0x00000002;

double nearestRank(const std::vector<double>& sorted, double q) {
    auto rank = static_cast<std::size_t>(q * static_cast<double>(sorted.size()) + 0.999999);
    rank = std::clamp<std::size_t>(rank, 1, sorted.size());
    return sorted[rank - 1];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PERIOD_MS COUNT\n", argv[0]);
        return 2;
    }
    const long long periodMs = std::atoll(argv[1]);
    const long count = std::atol(argv[2]);
    if (periodMs < 1 || count < 1) return 2;

    timeBeginPeriod(1);
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    const bool highResolution = timer != nullptr;
    if (!highResolution) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    if (timer == nullptr) return 1;

    LARGE_INTEGER frequency{}, now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    const double ticksPerMs = static_cast<double>(frequency.QuadPart) / 1000.0;
    const long long periodTicks = periodMs * frequency.QuadPart / 1000;
    long long due = now.QuadPart;
    std::vector<double> lateMs;
    lateMs.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        due += periodTicks;
        QueryPerformanceCounter(&now);
        // A relative due time, in 100 ns units, negative.
        const double waitMs = std::max(0.0, static_cast<double>(due - now.QuadPart) / ticksPerMs);
        LARGE_INTEGER dueTime{};
        dueTime.QuadPart = -static_cast<LONGLONG>(waitMs * 10000.0);
        SetWaitableTimer(timer, &dueTime, 0, nullptr, nullptr, FALSE);
        MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        QueryPerformanceCounter(&now);
        lateMs.push_back(static_cast<double>(now.QuadPart - due) / ticksPerMs);
    }
    timeEndPeriod(1);
    CloseHandle(timer);

    std::sort(lateMs.begin(), lateMs.end());
    std::printf("%zu %.3f %.3f %.3f %s\n", lateMs.size(), nearestRank(lateMs, 0.5), nearestRank(lateMs, 0.99),
                lateMs.back(), highResolution ? "high-resolution" : "plain");
    return 0;
}
