// What waking on time costs on this machine, whatever program does it: a
// loop with nothing in it but the wait, on the same call the game's loop
// uses (ppoll with a nanosecond timeout up to the next due time on
// steady_clock). The benchmark runs it beside the game to show the floor
// under the play and lateness figures.
//
//   morvaine-tick-floor [SLACK_NS [INTERVAL_MS [two-stage]]]
//
// SLACK_NS sets the thread's timer slack first (0 leaves the system's
// default); INTERVAL_MS is the period, 1 by default. With "two-stage" a wait
// of more than 2 ms first sleeps until a little before the due time (a
// thousandth of the wait plus 0.5 ms), then sleeps the rest: a machine whose
// timers run late in proportion to the length of a sleep is then late only
// by what a short sleep costs.
//
// It runs until SIGTERM or SIGINT; with MORVAINE_MEASURE_OUT set it then
// writes "tick Floor <lateness ns>" for every wake, in the game's format.
#include <poll.h>
#include <sys/prctl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
volatile std::sig_atomic_t stop = 0;
void onSignal(int) { stop = 1; }

void sleepUntil(Clock::time_point at) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(at - Clock::now()).count();
    if (left <= 0) return;
    timespec timeout{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
    ppoll(nullptr, 0, &timeout, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace std::chrono;
    const long slack = argc > 1 ? std::atol(argv[1]) : 0;
    const long intervalMs = argc > 2 ? std::atol(argv[2]) : 1;
    const bool twoStage = argc > 3 && std::strcmp(argv[3], "two-stage") == 0;
    if (intervalMs < 1) {
        std::fprintf(stderr, "usage: %s [SLACK_NS [INTERVAL_MS [two-stage]]]\n", argv[0]);
        return 2;
    }
    if (slack > 0 && prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack), 0, 0, 0) != 0) {
        std::perror("prctl(PR_SET_TIMERSLACK)");
        return 1;
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);

    std::vector<long long> lateness;
    lateness.reserve(1u << 20);
    auto due = Clock::now();
    while (!stop) {
        due += milliseconds(intervalMs);
        const auto wait = due - Clock::now();
        if (twoStage && wait > milliseconds(2)) sleepUntil(due - wait / 1000 - microseconds(500));
        if (stop) break;
        sleepUntil(due);
        if (stop) break;
        const auto woke = Clock::now();
        lateness.push_back(duration_cast<nanoseconds>(woke - due).count());
        if (woke - due > milliseconds(intervalMs)) due = woke;  // missed wakes are not made up
    }
    if (const char* path = std::getenv("MORVAINE_MEASURE_OUT")) {
        if (std::FILE* f = std::fopen(path, "w")) {
            for (const long long l : lateness) std::fprintf(f, "tick Floor %lld\n", l);
            std::fclose(f);
        }
    }
    return 0;
}
