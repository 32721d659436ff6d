/*
 * Keeps one slot per timer, indexed by its id, and works out which is due next. Taking a timer
 * sets its next due time at once, while idle timers keep their old one until wakeIdle moves it
 * forward.
 */
#include "host/runtime/timer_bank.h"

namespace morvaine {

void TimerBank::switchOn(TimerId id, std::uint64_t nowMs) {
    Slot& s = slot(id);
    if (s.on) return;
    s.on = true;
    s.due = nowMs + timerInfo(id).intervalMs;
}

// Resetting the whole slot clears the idle flag too, so the timer ticks when switched on again.
void TimerBank::switchOff(TimerId id) { slot(id) = Slot{}; }

bool TimerBank::anyOn() const {
    for (const Slot& s : slots_)
        if (s.on) return true;
    return false;
}

std::optional<std::uint64_t> TimerBank::nextDue() const {
    std::optional<std::uint64_t> next;
    for (const Slot& s : slots_)
        if (s.on && !s.idle && (!next || s.due < *next)) next = s.due;
    return next;
}

std::optional<TimerBank::Due> TimerBank::takeDue(std::uint64_t nowMs) {
    std::optional<TimerId> best;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (!s.on || s.idle || s.due > nowMs) continue;
        const auto id = static_cast<TimerId>(i);
        if (!best || s.due < slot(*best).due || (s.due == slot(*best).due && tieRank(id) < tieRank(*best))) best = id;
    }
    if (!best) return std::nullopt;
    const TimerId id = *best;
    const Due taken{id, slot(id).due};
    // Counts from nowMs, not from the old due time: with an interval of 50, a tick due at 100 but
    // taken at 270 is next due at 320.
    slot(id).due = nowMs + timerInfo(id).intervalMs;
    return taken;
}

void TimerBank::wakeIdle(std::uint64_t dueMs, std::optional<TimerId> by) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.on || !s.idle) continue;
        s.idle = false;
        // Ticks due before the handler, or at its time ahead of it, would have
        // come first and changed nothing; a key-down comes after them all.
        const int rank = tieRank(static_cast<TimerId>(i));
        const auto cameFirst = [&](std::uint64_t g) {
            return g < dueMs || (g == dueMs && (!by || rank < tieRank(*by)));
        };
        if (!cameFirst(s.due)) continue;
        const std::uint64_t interval = kTimers[i].intervalMs;
        // Whole intervals keep the timer on its grid. With interval 10, due 103 and a change at
        // 125, this gives 123, which still came first, so the next line makes it 133. The check
        // above ensures the subtraction can't wrap below zero.
        s.due += (dueMs - s.due) / interval * interval;
        if (cameFirst(s.due)) s.due += interval;
    }
}

}  // namespace morvaine
