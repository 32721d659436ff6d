// The Shift/Ctrl/Alt mask of a key-down, as the game wants it.
#pragma once

#include <cstdint>

namespace morvaine {

// From the keyboard's state when the message being handled was posted.
std::uint16_t keyMask();

}  // namespace morvaine
