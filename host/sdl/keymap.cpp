/*
 * Translates between SDL keycodes and the virtual-key codes the game's handlers take, and packs
 * SDL's modifier bits into the game's mask. Runs of consecutive codes are worked out by offset,
 * and the rest are looked up in one table that serves both directions.
 */
#include "host/sdl/keymap.h"

#include <array>

#include "game/keys.h"

namespace morvaine {

namespace {

// Several SDL keys may share one vk. The reverse lookup takes the first row that matches, so row
// order matters: 16 gives the left Shift.
struct KeyPair {
    SDL_Keycode sdl;
    std::uint16_t vk;
};

// Keys with a virtual-key code of their own beyond letters, digits and F-keys.
// clang-format off
constexpr auto kNamedKeys = std::to_array<KeyPair>({
    {SDLK_BACKSPACE, 8},    {SDLK_TAB, 9},         {SDLK_RETURN, 13},     {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},    {SDLK_ESCAPE, kKeyEscape}, {SDLK_SPACE, 32},  {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},    {SDLK_END, 35},        {SDLK_HOME, 36},       {SDLK_LEFT, kKeyLeft},
    {SDLK_UP, 38},          {SDLK_RIGHT, kKeyRight}, {SDLK_DOWN, 40},     {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, 45},      {SDLK_DELETE, 46},     {SDLK_LSHIFT, 16},     {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},      {SDLK_LALT, 18},       {SDLK_RALT, 18},
    {SDLK_LGUI, 91},        {SDLK_RGUI, 92},       {SDLK_APPLICATION, 93}, {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145}, {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},  {SDLK_KP_DIVIDE, 111}, {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},      {SDLK_MINUS, 189},
});
// clang-format on

}  // namespace

std::uint16_t virtualKey(SDL_Keycode key) {
    // SDL's letter keycodes are the lower-case characters, virtual keys the upper-case ones:
    // SDLK_c gives 'C', 67.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<std::uint16_t>(kKeyF1 + (key - SDLK_F1));
    // SDL numbers keypad 0 after 9, not before 1, so it can't share this offset: keypad 5 gives 97
    // + 4 = 101, and 0 has its own line.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<std::uint16_t>(97 + (key - SDLK_KP_1));
    if (key == SDLK_KP_0) return 96;
    for (const KeyPair& k : kNamedKeys)
        if (k.sdl == key) return k.vk;
    // 0 stands for a key without a code here.
    return 0;
}

// The F-keys are worked out by offset and the other codes come from the table alone; one in
// neither gives SDLK_UNKNOWN.
SDL_Keycode sdlKeycode(std::uint16_t vk) {
    if (vk >= kKeyF1 && vk < kKeyF1 + 12) return SDLK_F1 + (vk - kKeyF1);
    for (const KeyPair& k : kNamedKeys)
        if (k.vk == vk) return k.sdl;
    return SDLK_UNKNOWN;
}

// Each KMOD value tested covers the left and right key, so either sets the bit. Lock keys and the
// others are dropped.
std::uint16_t modifierMask(Uint16 mod) {
    std::uint16_t mask = 0;
    if (mod & KMOD_SHIFT) mask |= kShiftMask;
    if (mod & KMOD_CTRL) mask |= kCtrlMask;
    if (mod & KMOD_ALT) mask |= kAltMask;
    return mask;
}

}  // namespace morvaine
