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

bool Runtime::tickDue(std::uint64_t nowMs) {
    if (ended_) return false;
    const std::optional<TimerId> id = timers_.takeDue(nowMs);
    if (!id) return false;
    form_.tick(*id);
    if (tickObserver_) tickObserver_(*id, nowMs);
    return true;
}

void Runtime::cutWindow(int left, int top, int right, int bottom) {
    cut_ = Rect{left, top, right - left, bottom - top};
}

}  // namespace morvaine
