// The sprite sets of the scene (SetId). A sprite is named by its set and its
// index within the set, written Omino(3).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scene/keyed_table.h"

namespace morvaine {

enum class SetId : std::uint8_t {
    Omino,
    Indietro,
    Raccoglicasse,
    Turtle1,
    Turtle2,
    Turtle3,
    Turtle4,
    Turtle5,
    Fish1,
    Fish2,
    Fish3,
    Fish4,
    Fish5,
    mori,
    Life,
    Count,
};

struct SetName {
    SetId id;
    std::string_view name;
};

// clang-format off
inline constexpr auto kSetNames = std::to_array<SetName>({
    {SetId::Omino,         "Omino"},
    {SetId::Indietro,      "Indietro"},
    {SetId::Raccoglicasse, "Raccoglicasse"},
    {SetId::Turtle1,       "Turtle1"},
    {SetId::Turtle2,       "Turtle2"},
    {SetId::Turtle3,       "Turtle3"},
    {SetId::Turtle4,       "Turtle4"},
    {SetId::Turtle5,       "Turtle5"},
    {SetId::Fish1,         "Fish1"},
    {SetId::Fish2,         "Fish2"},
    {SetId::Fish3,         "Fish3"},
    {SetId::Fish4,         "Fish4"},
    {SetId::Fish5,         "Fish5"},
    {SetId::mori,          "mori"},
    {SetId::Life,          "Life"},
});
// clang-format on
static_assert(keyedInOrder<SetId>(kSetNames), "one name for each set, in the order of SetId");

inline constexpr int kSetCount = static_cast<int>(kSetNames.size());

constexpr std::string_view setName(SetId set) { return kSetNames[static_cast<std::size_t>(set)].name; }

// The n-th turtle or fish set, n = 1 .. 5.
constexpr SetId turtleSet(int n) { return static_cast<SetId>(static_cast<int>(SetId::Turtle1) + n - 1); }
constexpr SetId fishSet(int n) { return static_cast<SetId>(static_cast<int>(SetId::Fish1) + n - 1); }

}  // namespace morvaine
