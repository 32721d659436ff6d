/*
 * Passes the load notice, key-downs and ticks on to the form until the program has ended, taking
 * due timers from the timer bank.
 */
#include "host/runtime.h"

namespace morvaine {

Runtime::Runtime(Scene& scene, Clock& clock, SoundPlayer& sound)
    : scene_(scene), clock_(clock), sound_(sound), form_(*this) {}

void Runtime::load() {
    if (!ended_) form_.Form_Load();
}

void Runtime::keyDown(std::uint16_t keyCode, std::uint16_t shift) {
    if (!ended_) form_.Form_KeyDown(keyCode, shift);
}

std::optional<TimerBank::Due> Runtime::takeDue(std::uint64_t nowMs) {
    if (ended_) return std::nullopt;
    return timers_.takeDue(nowMs);
}

void Runtime::runTick(TimerId id) {
    if (!ended_) form_.tick(id);
}

// Runs one timer at most; false means that none was due or the program has ended.
bool Runtime::tickDue(std::uint64_t nowMs) {
    const auto due = takeDue(nowMs);
    if (due) runTick(due->id);
    return due.has_value();
}

void Runtime::cutWindow(int left, int top, int right, int bottom) {
    // The right and bottom edges become a width and height: 10, 20, 110, 220 is kept as 10, 20,
    // 100, 200.
    cut_ = Rect{left, top, right - left, bottom - top};
}

}  // namespace morvaine
