// Windows virtual-key codes and the modifier mask for SDL key events.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace morvaine {

// The virtual-key code of the key, or 0 where it has none.
std::uint16_t virtualKey(SDL_Keycode key);
// The SDL key of a virtual-key code, for the named keys and F1 to F12;
// SDLK_UNKNOWN for any other.
SDL_Keycode sdlKeycode(std::uint16_t vk);
// 1 Shift, 2 Ctrl, 4 Alt.
std::uint16_t modifierMask(Uint16 mod);

}  // namespace morvaine
