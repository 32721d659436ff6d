// What only the test build's page (page/test_hooks.js) calls: the start on
// a virtual clock, the clock's move, and the readings the tests take. The
// page players load has none of these.
#include <emscripten.h>

#include <cstdint>

#include "host/web/exports.h"

extern "C" {

// morvaine_start, with time moved only by morvaine_advance_to when
// virtualClock is set, each sound taking soundMs of it.
EMSCRIPTEN_KEEPALIVE int morvaine_start_test(int virtualClock, double soundMs) {
    return morvaine::startPage(virtualClock != 0, static_cast<std::uint64_t>(soundMs));
}
EMSCRIPTEN_KEEPALIVE int morvaine_advance_to(double ms) {
    return morvaine::pageGame().advanceTo(static_cast<std::uint64_t>(ms));
}
EMSCRIPTEN_KEEPALIVE double morvaine_now() { return static_cast<double>(morvaine::pageGame().now()); }
EMSCRIPTEN_KEEPALIVE double morvaine_epoch() { return morvaine::pageGame().epoch(); }
EMSCRIPTEN_KEEPALIVE double morvaine_ticks() { return static_cast<double>(morvaine::pageGame().ticks()); }

}  // extern "C"
