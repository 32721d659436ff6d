// The one game of the page, shared by the page's exports (exports.cpp) and
// the test build's (test_exports.cpp).
#pragma once

#include <cstdint>

#include "host/web/web_game.h"

namespace morvaine {

WebGame& pageGame();
// 1 when the game runs, 0 (with the reason given to the page) when it can't.
int startPage(bool virtualClock, std::uint64_t soundMs);

}  // namespace morvaine
