// Windows virtual-key codes and the modifier mask for SDL key events.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace morvaine {

// The virtual-key code of the key, or 0 where it has none.
std::uint16_t virtualKey(SDL_Keycode key);
// 1 Shift, 2 Ctrl, 4 Alt.
std::uint16_t modifierMask(Uint16 mod);

}  // namespace morvaine
