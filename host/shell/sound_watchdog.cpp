/*
 * Two waiting loops that get their clock, their looks and their wait as functions from the caller.
 * Both test for the finished state before the deadline, so that something finishing just as time
 * runs out counts as finished.
 */
#include "host/shell/sound_watchdog.h"

#include <algorithm>

namespace morvaine {

WatchEnd watch(Watchdog dog, const std::function<SoundTime()>& now, const std::function<Look()>& look,
               const std::function<bool(SoundTime)>& waitUntil) {
    std::uint64_t seen = 0;
    for (;;) {
        const Look l = look();
        const SoundTime t = now();
        if (l.over || (l.endsAt && t >= *l.endsAt)) return WatchEnd::Over;
        // Starts against 0, so a first look with progress 0 is no step and the firstWait deadline
        // stands.
        if (l.progress != seen) {
            seen = l.progress;
            dog.stepped(t);
        }
        if (t >= dog.giveUp()) return WatchEnd::GivenUp;
        if (!waitUntil(l.endsAt ? std::min(*l.endsAt, dog.giveUp()) : dog.giveUp())) return WatchEnd::EndAsked;
    }
}

Closing waitForClose(std::chrono::nanoseconds bound, const std::function<SoundTime()>& now,
                     const std::function<bool()>& closed, const std::function<bool(SoundTime)>& waitUntil) {
    const SoundTime giveUp = now() + bound;
    for (;;) {
        if (closed()) return Closing::Closed;
        if (now() >= giveUp) return Closing::Stuck;
        // Asked once more, since the close may have come during the wait that the end request cut
        // short.
        if (!waitUntil(giveUp)) return closed() ? Closing::Closed : Closing::EndAsked;
    }
}

}  // namespace morvaine
