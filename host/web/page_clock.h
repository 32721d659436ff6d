// Milliseconds since the game started, on the page's monotonic clock
// (performance.now), which a background tab keeps counting.
#pragma once

#include <emscripten.h>

#include <cstdint>

#include "host/runtime/runtime.h"

namespace morvaine {

class PageClock final : public Clock {
public:
    std::uint64_t nowMs() override { return static_cast<std::uint64_t>(emscripten_get_now() - epoch_); }
    // The game's time 0, on the page's clock.
    void startNow() { epoch_ = emscripten_get_now(); }
    double epoch() const { return epoch_; }

private:
    double epoch_ = emscripten_get_now();
};

}  // namespace morvaine
