// The generator's drawing table: for each sprite picture of the scene, its
// set, index and the box that the dark figure must fill exactly. Each
// picture's size is its sprite's box in the scene's own sprite table.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "scene/sprite_table.h"

namespace picturegen {

// A rectangle of whole pixels, both ends included.
struct Box {
    int x0, x1, y0, y1;
    bool operator==(const Box&) const = default;
};

struct DrawingEntry {
    std::string_view set;
    int index;
    Box extent;  // smallest rectangle holding the figure's dark pixels

    // The picture's size is the sprite's box in the scene's table.
    constexpr int width() const { return sceneSprite().width / morvaine::kTwipsPerPixel; }
    constexpr int height() const { return sceneSprite().height / morvaine::kTwipsPerPixel; }
    constexpr const morvaine::SpriteSpec& sceneSprite() const {
        for (const morvaine::SetName& s : morvaine::kSetNames)
            if (s.name == set) return morvaine::kSprites[static_cast<std::size_t>(morvaine::spriteRow(s.id, index))];
        throw "no such sprite set";
    }

    std::string fileName() const { return std::string(set) + "_" + std::to_string(index) + ".gif"; }
};

using morvaine::kBackgroundHeight;
using morvaine::kBackgroundWidth;

// clang-format off
inline constexpr std::array<DrawingEntry, 73> kDrawings{{
    {"Omino", 1, {0, 35, 3, 61}},
    {"Omino", 2, {2, 33, 3, 41}},
    {"Omino", 3, {1, 34, 1, 37}},
    {"Omino", 4, {4, 32, 3, 39}},
    {"Omino", 5, {3, 33, 7, 44}},
    {"Omino", 6, {3, 31, 2, 36}},
    {"Omino", 7, {4, 34, 3, 40}},
    {"Omino", 8, {3, 32, 1, 37}},
    {"Omino", 9, {1, 33, 1, 38}},
    {"Omino", 10, {2, 32, 1, 39}},
    {"Omino", 11, {2, 42, 2, 39}},
    {"Omino", 12, {6, 51, 6, 40}},
    {"Indietro", 1, {10, 35, 32, 61}},
    {"Indietro", 2, {2, 33, 12, 41}},
    {"Indietro", 3, {5, 33, 8, 37}},
    {"Indietro", 4, {4, 32, 12, 39}},
    {"Indietro", 5, {3, 33, 16, 44}},
    {"Indietro", 6, {3, 31, 10, 36}},
    {"Indietro", 7, {4, 34, 12, 40}},
    {"Indietro", 8, {3, 32, 10, 37}},
    {"Indietro", 9, {1, 31, 9, 38}},
    {"Indietro", 10, {2, 32, 11, 39}},
    {"Indietro", 11, {2, 36, 9, 39}},
    {"Raccoglicasse", 0, {11, 48, 3, 43}},
    {"Raccoglicasse", 1, {15, 58, 3, 43}},
    {"Turtle1", 0, {5, 38, 5, 28}},
    {"Turtle1", 1, {1, 38, 1, 22}},
    {"Turtle1", 2, {5, 33, 7, 32}},
    {"Turtle2", 0, {6, 39, 4, 28}},
    {"Turtle2", 1, {3, 40, 2, 22}},
    {"Turtle2", 2, {2, 30, 7, 33}},
    {"Turtle3", 0, {5, 39, 6, 29}},
    {"Turtle3", 1, {2, 39, 1, 23}},
    {"Turtle3", 2, {2, 26, 2, 28}},
    {"Turtle4", 0, {1, 35, 6, 28}},
    {"Turtle4", 1, {1, 38, 0, 23}},
    {"Turtle4", 2, {10, 35, 9, 35}},
    {"Turtle5", 0, {0, 35, 10, 31}},
    {"Turtle5", 1, {0, 36, 2, 26}},
    {"Turtle5", 2, {5, 31, 7, 33}},
    {"Fish1", 1, {1, 16, 50, 59}},
    {"Fish1", 2, {13, 28, 37, 44}},
    {"Fish1", 3, {27, 42, 25, 32}},
    {"Fish1", 4, {31, 44, 12, 22}},
    {"Fish1", 5, {32, 47, 1, 6}},
    {"Fish2", 1, {1, 17, 51, 58}},
    {"Fish2", 2, {5, 19, 39, 48}},
    {"Fish2", 3, {7, 23, 25, 32}},
    {"Fish2", 4, {9, 23, 13, 23}},
    {"Fish2", 5, {6, 22, 0, 8}},
    {"Fish3", 1, {5, 21, 54, 60}},
    {"Fish3", 2, {13, 27, 41, 47}},
    {"Fish3", 3, {16, 31, 28, 34}},
    {"Fish3", 4, {19, 34, 15, 23}},
    {"Fish3", 5, {18, 34, 2, 9}},
    {"Fish4", 1, {15, 32, 57, 64}},
    {"Fish4", 2, {14, 28, 44, 51}},
    {"Fish4", 3, {9, 25, 31, 37}},
    {"Fish4", 4, {8, 22, 18, 25}},
    {"Fish4", 5, {5, 21, 5, 12}},
    {"Fish5", 1, {38, 53, 54, 61}},
    {"Fish5", 2, {27, 41, 42, 48}},
    {"Fish5", 3, {15, 30, 30, 36}},
    {"Fish5", 4, {12, 26, 17, 24}},
    {"Fish5", 5, {7, 24, 5, 12}},
    {"mori", 0, {4, 39, 3, 72}},
    {"mori", 1, {4, 39, 3, 73}},
    {"mori", 2, {3, 31, 3, 64}},
    {"mori", 3, {1, 36, 1, 64}},
    {"mori", 4, {6, 42, 3, 71}},
    {"Life", 0, {1, 22, 0, 17}},
    {"Life", 1, {1, 22, 0, 17}},
    {"Life", 2, {1, 22, 0, 17}},
}};
// clang-format on

// One picture for every sprite of the scene that has one.
static_assert([] {
    int withPicture = 0;
    for (const morvaine::SpriteSpec& s : morvaine::kSprites) withPicture += s.hasPicture;
    return withPicture;
}() == static_cast<int>(kDrawings.size()));

// Looks up a sprite's entry; throws if the table has none.
const DrawingEntry& drawingEntry(std::string_view set, int index);

}  // namespace picturegen
