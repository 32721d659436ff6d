// Which RetroPad button and which frontend key play each key role of the
// rules (game/key_roles.h). Esc has no button: a pad player ends the game
// through the frontend's own menu.
#pragma once

#include <libretro.h>

#include <array>
#include <optional>
#include <string>

#include "game/key_roles.h"

namespace morvaine {

inline constexpr int kNoButton = -1;

struct PadKey {
    KeyRole id;
    int button;         // RETRO_DEVICE_ID_JOYPAD_*, or kNoButton
    unsigned retroKey;  // RETROK_*
};

// clang-format off
inline constexpr auto kPadKeys = std::to_array<PadKey>({
    {KeyRole::End,   kNoButton,                     RETROK_ESCAPE},
    {KeyRole::GameA, RETRO_DEVICE_ID_JOYPAD_START,  RETROK_F1},
    {KeyRole::GameB, RETRO_DEVICE_ID_JOYPAD_SELECT, RETROK_F2},
    {KeyRole::Left,  RETRO_DEVICE_ID_JOYPAD_LEFT,   RETROK_LEFT},
    {KeyRole::Right, RETRO_DEVICE_ID_JOYPAD_RIGHT,  RETROK_RIGHT},
});
// clang-format on
static_assert(keyedInOrder<KeyRole>(kPadKeys), "one row a key role, in the enum's order");

inline constexpr std::size_t kRoleCount = kPadKeys.size();

// The role a frontend key plays; none for any other key.
constexpr std::optional<KeyRole> retroKeyRole(unsigned retroKey) {
    for (const PadKey& k : kPadKeys)
        if (k.retroKey == retroKey) return k.id;
    return std::nullopt;
}

// The name a frontend shows for a button: the rules' name of its role with
// a capital ("game A" is "Game A").
inline std::string buttonName(KeyRole role) {
    std::string name(keyRoleInfo(role).roleName);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

}  // namespace morvaine
