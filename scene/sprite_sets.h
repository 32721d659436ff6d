// The fifteen sprite sets of the scene. A sprite is named by its set and its
// index within the set, written Omino(3).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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
};

inline constexpr int kSetCount = 15;

struct SetInfo {
    std::string_view name;
    int count;  // indices 0 .. count - 1
};

inline constexpr std::array<SetInfo, kSetCount> kSets{{
    {"Omino", 13},
    {"Indietro", 12},
    {"Raccoglicasse", 2},
    {"Turtle1", 3},
    {"Turtle2", 3},
    {"Turtle3", 3},
    {"Turtle4", 3},
    {"Turtle5", 3},
    {"Fish1", 6},
    {"Fish2", 6},
    {"Fish3", 6},
    {"Fish4", 6},
    {"Fish5", 6},
    {"mori", 5},
    {"Life", 3},
}};

constexpr const SetInfo& setInfo(SetId set) { return kSets[static_cast<std::size_t>(set)]; }

// The n-th turtle or fish set, n = 1 .. 5.
constexpr SetId turtleSet(int n) { return static_cast<SetId>(static_cast<int>(SetId::Turtle1) + n - 1); }
constexpr SetId fishSet(int n) { return static_cast<SetId>(static_cast<int>(SetId::Fish1) + n - 1); }

}  // namespace morvaine
