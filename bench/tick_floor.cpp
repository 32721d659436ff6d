// What waking once a millisecond costs on this machine, whatever program
// does it: a loop with nothing in it but the wait, on the same call the
// game's loop uses (ppoll with a nanosecond timeout up to the next whole
// millisecond of steady_clock). The benchmark runs it beside the game to
// show the floor under the play figures. With an argument N it sets the
// thread's timer slack to N ns first (0 leaves the system's default).
//
// It runs until SIGTERM or SIGINT; with MORVAINE_MEASURE_OUT set it then
// writes "tick Floor <lateness ns>" for every wake, in the game's format.
#include <poll.h>
#include <sys/prctl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

volatile std::sig_atomic_t stop = 0;
void onSignal(int) { stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    const long slack = argc > 1 ? std::atol(argv[1]) : 0;
    if (slack > 0 && prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack), 0, 0, 0) != 0) {
        std::perror("prctl(PR_SET_TIMERSLACK)");
        return 1;
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);

    using namespace std::chrono;
    std::vector<long long> lateness;
    lateness.reserve(1u << 20);
    const auto epoch = steady_clock::now();
    auto due = epoch;
    while (!stop) {
        due += milliseconds(1);
        const auto now = steady_clock::now();
        if (due > now) {
            const auto left = duration_cast<nanoseconds>(due - now).count();
            timespec timeout{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
            ppoll(nullptr, 0, &timeout, nullptr);
        }
        const auto woke = steady_clock::now();
        lateness.push_back(duration_cast<nanoseconds>(woke - due).count());
        if (woke - due > milliseconds(1)) due = woke;  // missed wakes are not made up
    }
    if (const char* path = std::getenv("MORVAINE_MEASURE_OUT")) {
        if (std::FILE* f = std::fopen(path, "w")) {
            for (const long long l : lateness) std::fprintf(f, "tick Floor %lld\n", l);
            std::fclose(f);
        }
    }
    return 0;
}
