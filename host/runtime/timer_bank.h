// The timers' on flags and due times, on a millisecond clock that the caller
// passes in. A timer on ticks when its interval has passed since it was
// switched on or since its previous tick; a tick that comes late is given
// once and the next one falls one interval after it, so missed ticks are
// never made up. Switching on a timer that is on changes nothing; switching
// it off stops it at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/timer_table.h"

namespace morvaine {

class TimerBank {
public:
    void switchOn(TimerId id, std::uint64_t nowMs);
    void switchOff(TimerId id);
    bool isOn(TimerId id) const { return slot(id).on; }
    bool anyOn() const;

    // The earliest due time of the timers that are on.
    std::optional<std::uint64_t> nextDue() const;

    struct Due {
        TimerId id;
        std::uint64_t dueMs;  // when it was due; nowMs or earlier
    };
    // Takes the timer that is due at nowMs, the earliest first and, among
    // those due together, the first by tieRank; its next tick is then due
    // one interval after nowMs. Call its handler after this returns.
    std::optional<Due> takeDue(std::uint64_t nowMs);

    // An idle timer is one whose last tick changed nothing: its further ticks
    // would change nothing either until another handler changes something,
    // so nothing is woken for them. It goes on counting on its grid of
    // intervals meanwhile, and is neither due nor taken.
    void markIdle(TimerId id) { slot(id).idle = true; }
    bool isIdle(TimerId id) const { return slot(id).idle; }
    // After a handler that changed something, run at its due time dueMs by
    // the timer `by` (none for a key-down): every idle timer counts again
    // from the first point of its grid that would have come after that
    // handler.
    void wakeIdle(std::uint64_t dueMs, std::optional<TimerId> by);

    // Every timer's flags and due time, as saved and put back.
    struct Slot {
        bool on = false;
        bool idle = false;
        std::uint64_t due = 0;
    };
    using Slots = std::array<Slot, kTimerCount>;
    const Slots& slots() const { return slots_; }
    void restore(const Slots& slots) { slots_ = slots; }

private:
    Slot& slot(TimerId id) { return slots_[static_cast<std::size_t>(id)]; }
    const Slot& slot(TimerId id) const { return slots_[static_cast<std::size_t>(id)]; }

    Slots slots_{};
};

}  // namespace morvaine
