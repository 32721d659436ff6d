// The sprite pictures of the scene: set, index, pixel size and the box that
// the dark figure must fill exactly. This is the one place these numbers live
// in the generator.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace picturegen {

// A rectangle of whole pixels, both ends included.
struct Box {
    // The order is both columns, then both rows, not corner by corner, and the table's bare
    // numbers rely on it. {0, 35, 3, 61} covers columns 0 to 35 and rows 3 to 61; with both ends
    // included that is 36 pixels wide (35 - 0 + 1) and 59 high.
    int x0, x1, y0, y1;
    bool operator==(const Box&) const = default;
};

// One row of the table, filled by position: swapping two of the int members would still compile
// and silently change what the numbers mean. Set and index together name a sprite, since the same
// index occurs in many sets.
struct SpriteEntry {
    // A view, not a copy: the table's names are string literals, which live as long as the
    // program. An entry built from a temporary string would be left pointing at freed memory.
    std::string_view set;
    // Counted within the set, not a position in kSprites; some sets start at 0 (Turtle1, Life) and
    // others at 1 (Omino, Fish1).
    int index;
    // The whole picture, margins included, so the last column is width - 1. The Life pictures are
    // 23 by 18 and their extent ends at column 22 and row 17, right on the edge.
    int width, height;
    Box extent;  // smallest rectangle holding the figure's dark pixels

    // The index is not padded: Fish3 with 5 gives "Fish3_5.gif", Omino with 12 gives
    // "Omino_12.gif".
    std::string fileName() const { return std::string(set) + "_" + std::to_string(index) + ".gif"; }
};

inline constexpr int kBackgroundWidth = 792;
inline constexpr int kBackgroundHeight = 478;

// clang-format off
inline constexpr std::array<SpriteEntry, 73> kSprites{{
    {"Omino", 1, 39, 65, {0, 35, 3, 61}},
    {"Omino", 2, 37, 44, {2, 33, 3, 41}},
    {"Omino", 3, 36, 40, {1, 34, 1, 37}},
    {"Omino", 4, 36, 43, {4, 32, 3, 39}},
    {"Omino", 5, 36, 49, {3, 33, 7, 44}},
    {"Omino", 6, 35, 40, {3, 31, 2, 36}},
    {"Omino", 7, 38, 45, {4, 34, 3, 40}},
    {"Omino", 8, 35, 40, {3, 32, 1, 37}},
    {"Omino", 9, 35, 40, {1, 33, 1, 38}},
    {"Omino", 10, 35, 42, {2, 32, 1, 39}},
    {"Omino", 11, 45, 43, {2, 42, 2, 39}},
    {"Omino", 12, 55, 44, {6, 51, 6, 40}},
    {"Indietro", 1, 39, 65, {10, 35, 32, 61}},
    {"Indietro", 2, 37, 44, {2, 33, 12, 41}},
    {"Indietro", 3, 36, 40, {5, 33, 8, 37}},
    {"Indietro", 4, 36, 43, {4, 32, 12, 39}},
    {"Indietro", 5, 36, 49, {3, 33, 16, 44}},
    {"Indietro", 6, 35, 40, {3, 31, 10, 36}},
    {"Indietro", 7, 38, 45, {4, 34, 12, 40}},
    {"Indietro", 8, 35, 40, {3, 32, 10, 37}},
    {"Indietro", 9, 35, 40, {1, 31, 9, 38}},
    {"Indietro", 10, 35, 42, {2, 32, 11, 39}},
    {"Indietro", 11, 45, 43, {2, 36, 9, 39}},
    {"Raccoglicasse", 0, 60, 45, {11, 48, 3, 43}},
    {"Raccoglicasse", 1, 60, 45, {15, 58, 3, 43}},
    {"Turtle1", 0, 40, 30, {5, 38, 5, 28}},
    {"Turtle1", 1, 40, 30, {1, 38, 1, 22}},
    {"Turtle1", 2, 36, 37, {5, 33, 7, 32}},
    {"Turtle2", 0, 40, 30, {6, 39, 4, 28}},
    {"Turtle2", 1, 43, 33, {3, 40, 2, 22}},
    {"Turtle2", 2, 35, 38, {2, 30, 7, 33}},
    {"Turtle3", 0, 42, 32, {5, 39, 6, 29}},
    {"Turtle3", 1, 42, 32, {2, 39, 1, 23}},
    {"Turtle3", 2, 28, 32, {2, 26, 2, 28}},
    {"Turtle4", 0, 40, 30, {1, 35, 6, 28}},
    {"Turtle4", 1, 40, 30, {1, 38, 0, 23}},
    {"Turtle4", 2, 41, 41, {10, 35, 9, 35}},
    {"Turtle5", 0, 37, 32, {0, 35, 10, 31}},
    {"Turtle5", 1, 37, 32, {0, 36, 2, 26}},
    {"Turtle5", 2, 37, 38, {5, 31, 7, 33}},
    {"Fish1", 1, 49, 61, {1, 16, 50, 59}},
    {"Fish1", 2, 49, 61, {13, 28, 37, 44}},
    {"Fish1", 3, 49, 61, {27, 42, 25, 32}},
    {"Fish1", 4, 49, 61, {31, 44, 12, 22}},
    {"Fish1", 5, 49, 61, {32, 47, 1, 6}},
    {"Fish2", 1, 24, 60, {1, 17, 51, 58}},
    {"Fish2", 2, 24, 60, {5, 19, 39, 48}},
    {"Fish2", 3, 24, 60, {7, 23, 25, 32}},
    {"Fish2", 4, 24, 60, {9, 23, 13, 23}},
    {"Fish2", 5, 24, 60, {6, 22, 0, 8}},
    {"Fish3", 1, 39, 66, {5, 21, 54, 60}},
    {"Fish3", 2, 39, 66, {13, 27, 41, 47}},
    {"Fish3", 3, 39, 66, {16, 31, 28, 34}},
    {"Fish3", 4, 39, 66, {19, 34, 15, 23}},
    {"Fish3", 5, 39, 66, {18, 34, 2, 9}},
    {"Fish4", 1, 37, 72, {15, 32, 57, 64}},
    {"Fish4", 2, 37, 72, {14, 28, 44, 51}},
    {"Fish4", 3, 37, 72, {9, 25, 31, 37}},
    {"Fish4", 4, 37, 72, {8, 22, 18, 25}},
    {"Fish4", 5, 37, 72, {5, 21, 5, 12}},
    {"Fish5", 1, 58, 67, {38, 53, 54, 61}},
    {"Fish5", 2, 58, 67, {27, 41, 42, 48}},
    {"Fish5", 3, 58, 67, {15, 30, 30, 36}},
    {"Fish5", 4, 58, 67, {12, 26, 17, 24}},
    {"Fish5", 5, 58, 67, {7, 24, 5, 12}},
    {"mori", 0, 43, 76, {4, 39, 3, 72}},
    {"mori", 1, 44, 76, {4, 39, 3, 73}},
    {"mori", 2, 34, 68, {3, 31, 3, 64}},
    {"mori", 3, 38, 68, {1, 36, 1, 64}},
    {"mori", 4, 46, 75, {6, 42, 3, 71}},
    {"Life", 0, 23, 18, {1, 22, 0, 17}},
    {"Life", 1, 23, 18, {1, 22, 0, 17}},
    {"Life", 2, 23, 18, {1, 22, 0, 17}},
}};
// clang-format on

// Looks up a sprite's entry; throws if the table has none.
const SpriteEntry& spriteEntry(std::string_view set, int index);

}  // namespace picturegen
