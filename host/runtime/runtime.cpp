/*
 * Runs the form's handlers and watches whether each changed anything, by a call the rules made or
 * a different game state. A change wakes the idle timers; a tick without one may put its own timer
 * to rest.
 */
#include "host/runtime/runtime.h"

namespace morvaine {

Runtime::Runtime(Scene& scene, Clock& clock, SoundPlayer& sound)
    : scene_(scene), clock_(clock), sound_(sound), form_(*this) {}

void Runtime::load() {
    if (!ended_) form_.Form_Load();
}

template <typename Handler>
bool Runtime::changes(Handler handler) {
    const long callsBefore = calls_;
    const GameState before = form_.state();
    handler();
    return calls_ != callsBefore || !(form_.state() == before);
}

void Runtime::keyDown(std::uint16_t keyCode, std::uint16_t shift) {
    if (ended_) return;
    // Read before the handler runs, since a sound played in it can move the clock on.
    const std::uint64_t at = clock_.nowMs();
    if (changes([&] { form_.Form_KeyDown(keyCode, shift); })) timers_.wakeIdle(at, std::nullopt);
}

std::optional<TimerBank::Due> Runtime::takeDue(std::uint64_t nowMs) {
    if (ended_) return std::nullopt;
    return timers_.takeDue(nowMs);
}

void Runtime::runTick(const TimerBank::Due& due) {
    if (ended_) return;
    if (changes([&] { form_.tick(due.id); }))
        timers_.wakeIdle(due.dueMs, due.id);
    else if (skipIdleTicks_ && timers_.isOn(due.id))
        timers_.markIdle(due.id);
}

void Runtime::cutWindow(int left, int top, int right, int bottom) {
    ++calls_;
    cut_ = Rect{left, top, right - left, bottom - top};
}

}  // namespace morvaine
