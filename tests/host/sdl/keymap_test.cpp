// SDL keys to Windows virtual-key codes and the modifier mask.
#include <gtest/gtest.h>

#include "host/sdl/keymap.h"

namespace morvaine {
namespace {

// Checks virtualKey against a table of SDL key codes, and modifierMask against SDL modifier flags.
// Letters give their upper-case character code, so SDLK_a gives 65, and the table also holds keys
// that give 0, such as F13.
TEST(KeyMap, KeysTakeTheirVirtualKeyCodes) {
    // clang-format off
    const std::pair<SDL_Keycode, std::uint16_t> cases[] = {
        {SDLK_ESCAPE, 27}, {SDLK_F1, 112},    {SDLK_F2, 113},   {SDLK_LEFT, 37},     {SDLK_RIGHT, 39},
        {SDLK_UP, 38},     {SDLK_DOWN, 40},   {SDLK_F12, 123},  {SDLK_a, 'A'},       {SDLK_z, 'Z'},
        {SDLK_0, '0'},     {SDLK_9, '9'},     {SDLK_SPACE, 32}, {SDLK_RETURN, 13},   {SDLK_LSHIFT, 16},
        {SDLK_RCTRL, 17},  {SDLK_LALT, 18},   {SDLK_KP_0, 96},  {SDLK_KP_9, 105},    {SDLK_AUDIOPLAY, 0},
        {SDLK_F13, 0},
    };
    // clang-format on
    for (const auto& [key, vk] : cases) EXPECT_EQ(virtualKey(key), vk) << SDL_GetKeyName(key);
}

TEST(KeyMap, ModifierMask) {
    EXPECT_EQ(modifierMask(KMOD_NONE), 0);
    EXPECT_EQ(modifierMask(KMOD_LSHIFT), 1);
    EXPECT_EQ(modifierMask(KMOD_RCTRL), 2);
    EXPECT_EQ(modifierMask(KMOD_LALT), 4);
    // Either side of a modifier sets the same bit: right shift, left control and right alt give 1
    // + 2 + 4 = 7, while Num Lock and Caps Lock add nothing.
    EXPECT_EQ(modifierMask(KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT | KMOD_NUM | KMOD_CAPS), 7);
}

}  // namespace
}  // namespace morvaine
