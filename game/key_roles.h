// The keys the rules answer to: what each does and the name it goes by. Any
// other key does nothing at all. The key dispatch is keyed by this table, and
// the hosts take from it which keys matter: the desktop's filter of waiting
// keys, the replay tool's key names, the page's keys whose browser default is
// stopped and the keys of its drawn controls, the libretro core's buttons.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/keys.h"
#include "scene/keyed_table.h"

namespace morvaine {

enum class KeyRole : std::uint8_t {
    End,    // plays the move sound and ends the program
    GameA,  // before play: the move sound, then game A starts
    GameB,  // before play: the move sound, then game B starts (the same game)
    Left,   // in play, the porter at rest: a step to the left
    Right,  // in play, the porter at rest: a step to the right
    Count,
};

struct KeyRoleInfo {
    KeyRole id;
    std::uint16_t keyCode;
    std::string_view keyName;   // as the replay scripts write it
    std::string_view roleName;  // as a player is told it (the libretro core's button names)
};

// clang-format off
inline constexpr auto kKeyRoles = std::to_array<KeyRoleInfo>({
    {KeyRole::End,   kKeyEscape, "Esc",   "end"},
    {KeyRole::GameA, kKeyF1,     "F1",    "game A"},
    {KeyRole::GameB, kKeyF2,     "F2",    "game B"},
    {KeyRole::Left,  kKeyLeft,   "Left",  "left"},
    {KeyRole::Right, kKeyRight,  "Right", "right"},
});
// clang-format on
static_assert(keyedInOrder<KeyRole>(kKeyRoles), "one row a key role, in the enum's order");
static_assert(
    [] {
        for (std::size_t i = 0; i < kKeyRoles.size(); ++i)
            for (std::size_t j = i + 1; j < kKeyRoles.size(); ++j)
                if (kKeyRoles[i].keyCode == kKeyRoles[j].keyCode) return false;
        return true;
    }(),
    "one key a role");

constexpr const KeyRoleInfo& keyRoleInfo(KeyRole role) { return kKeyRoles[static_cast<std::size_t>(role)]; }

// The role of a virtual-key code; none for a key that does nothing.
constexpr std::optional<KeyRole> keyRole(std::uint16_t keyCode) {
    for (const KeyRoleInfo& row : kKeyRoles)
        if (row.keyCode == keyCode) return row.id;
    return std::nullopt;
}

}  // namespace morvaine
