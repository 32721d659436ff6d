/*
 * Builds the mask from the thread's key state, one bit for each modifier held.
 */
#include "host/win32/key_mask.h"

#include <windows.h>

#include "game/keys.h"

namespace morvaine {

std::uint16_t keyMask() {
    // The high bit means the key is held; the low bit is only its toggle state.
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return static_cast<std::uint16_t>((down(VK_SHIFT) ? kShiftMask : 0) | (down(VK_CONTROL) ? kCtrlMask : 0) |
                                      (down(VK_MENU) ? kAltMask : 0));
}

}  // namespace morvaine
