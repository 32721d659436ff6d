// Every sprite of the scene: its place and box in twips (15 twips to a
// pixel, from the client area's top-left corner) and whether it has a
// picture. Rows are grouped by set, indices ascending without gaps, so a
// sprite's row is its set's first row plus its index.
#pragma once

#include <array>
#include <cstdint>

#include "scene/sizes.h"
#include "scene/sprite_sets.h"

namespace morvaine {

// One row of the table. Dividing by 15 gives pixels: Omino(1), at 3210, 1935 and 585 by 975 twips,
// lies at 214, 129 and is 39 by 65 pixels.
struct SpriteSpec {
    SetId set;
    // Counts from 0 within the set; spriteRow relies on this to find a row by addition.
    int index;
    int left, top, width, height;  // twips
    // When false, no file is looked up for the row and its box is left out of kSpriteArea. The row
    // still has to stand in the table, because it holds index 0 of its set and the indices may
    // have no gap.
    bool hasPicture;
};

// clang-format off
inline constexpr auto kSprites = std::to_array<SpriteSpec>({
    {SetId::Omino, 0, 405, -15, 465, 420, false},
    {SetId::Omino, 1, 3210, 1935, 585, 975, true},
    {SetId::Omino, 2, 3780, 2340, 555, 660, true},
    {SetId::Omino, 3, 4065, 2925, 540, 600, true},
    {SetId::Omino, 4, 4470, 2520, 540, 645, true},
    {SetId::Omino, 5, 4845, 2805, 540, 735, true},
    {SetId::Omino, 6, 5250, 2565, 525, 600, true},
    {SetId::Omino, 7, 5655, 2835, 570, 675, true},
    {SetId::Omino, 8, 6120, 2550, 525, 600, true},
    {SetId::Omino, 9, 6450, 2850, 525, 600, true},
    {SetId::Omino, 10, 6885, 2490, 525, 630, true},
    {SetId::Omino, 11, 7140, 2820, 675, 645, true},
    {SetId::Omino, 12, 7260, 2220, 825, 660, true},
    {SetId::Indietro, 0, 1125, -15, 435, 435, false},
    {SetId::Indietro, 1, 3210, 1935, 585, 975, true},
    {SetId::Indietro, 2, 3780, 2355, 555, 660, true},
    {SetId::Indietro, 3, 4080, 2940, 540, 600, true},
    {SetId::Indietro, 4, 4485, 2520, 540, 645, true},
    {SetId::Indietro, 5, 4845, 2805, 540, 735, true},
    {SetId::Indietro, 6, 5250, 2565, 525, 600, true},
    {SetId::Indietro, 7, 5640, 2835, 570, 675, true},
    {SetId::Indietro, 8, 6105, 2550, 525, 600, true},
    {SetId::Indietro, 9, 6450, 2865, 525, 600, true},
    {SetId::Indietro, 10, 6885, 2490, 525, 630, true},
    {SetId::Indietro, 11, 7140, 2835, 675, 645, true},
    {SetId::Raccoglicasse, 0, 7725, 2115, 900, 675, true},
    {SetId::Raccoglicasse, 1, 7725, 2115, 900, 675, true},
    {SetId::Turtle1, 0, 4020, 3465, 600, 450, true},
    {SetId::Turtle1, 1, 4020, 3465, 600, 450, true},
    {SetId::Turtle1, 2, 3780, 3840, 540, 555, true},
    {SetId::Turtle2, 0, 4830, 3450, 600, 450, true},
    {SetId::Turtle2, 1, 4800, 3420, 645, 495, true},
    {SetId::Turtle2, 2, 4605, 3810, 525, 570, true},
    {SetId::Turtle3, 0, 5535, 3345, 630, 480, true},
    {SetId::Turtle3, 1, 5535, 3345, 630, 480, true},
    {SetId::Turtle3, 2, 5490, 3915, 420, 480, true},
    {SetId::Turtle4, 0, 6420, 3345, 600, 450, true},
    {SetId::Turtle4, 1, 6420, 3345, 600, 450, true},
    {SetId::Turtle4, 2, 6675, 3735, 615, 615, true},
    {SetId::Turtle5, 0, 7185, 3300, 555, 480, true},
    {SetId::Turtle5, 1, 7185, 3300, 555, 480, true},
    {SetId::Turtle5, 2, 7500, 3735, 555, 570, true},
    {SetId::Fish1, 0, 1875, 0, 240, 360, false},
    {SetId::Fish1, 1, 3300, 4410, 735, 915, true},
    {SetId::Fish1, 2, 3315, 4395, 735, 915, true},
    {SetId::Fish1, 3, 3300, 4395, 735, 915, true},
    {SetId::Fish1, 4, 3315, 4395, 735, 915, true},
    {SetId::Fish1, 5, 3300, 4395, 735, 915, true},
    {SetId::Fish2, 0, 2295, -120, 225, 525, false},
    {SetId::Fish2, 1, 4530, 4380, 360, 900, true},
    {SetId::Fish2, 2, 4545, 4365, 360, 900, true},
    {SetId::Fish2, 3, 4545, 4365, 360, 900, true},
    {SetId::Fish2, 4, 4530, 4365, 360, 900, true},
    {SetId::Fish2, 5, 4530, 4365, 360, 900, true},
    {SetId::Fish3, 0, 2820, 15, 345, 375, false},
    {SetId::Fish3, 1, 5250, 4335, 585, 990, true},
    {SetId::Fish3, 2, 5280, 4320, 585, 990, true},
    {SetId::Fish3, 3, 5280, 4320, 585, 990, true},
    {SetId::Fish3, 4, 5280, 4335, 585, 990, true},
    {SetId::Fish3, 5, 5265, 4320, 585, 990, true},
    {SetId::Fish4, 0, 3465, 75, 540, 315, false},
    {SetId::Fish4, 1, 6915, 4215, 555, 1080, true},
    {SetId::Fish4, 2, 6870, 4215, 555, 1080, true},
    {SetId::Fish4, 3, 6915, 4230, 555, 1080, true},
    {SetId::Fish4, 4, 6885, 4230, 555, 1080, true},
    {SetId::Fish4, 5, 6900, 4230, 555, 1080, true},
    {SetId::Fish5, 0, 4365, 180, 90, 195, false},
    {SetId::Fish5, 1, 7725, 4200, 870, 1005, true},
    {SetId::Fish5, 2, 7740, 4200, 870, 1005, true},
    {SetId::Fish5, 3, 7725, 4185, 870, 1005, true},
    {SetId::Fish5, 4, 7740, 4200, 870, 1005, true},
    {SetId::Fish5, 5, 7740, 4185, 870, 1005, true},
    {SetId::mori, 0, 4005, 3795, 645, 1140, true},
    {SetId::mori, 1, 4875, 3765, 660, 1140, true},
    {SetId::mori, 2, 5805, 3705, 510, 1020, true},
    {SetId::mori, 3, 6345, 3750, 570, 1020, true},
    {SetId::mori, 4, 7140, 3705, 690, 1125, true},
    {SetId::Life, 0, 7050, 2130, 345, 270, true},
    {SetId::Life, 1, 6675, 2130, 345, 270, true},
    {SetId::Life, 2, 6285, 2130, 345, 270, true},
});
// clang-format on

inline constexpr int kSpriteCount = static_cast<int>(kSprites.size());

// Each set's first row in kSprites and its number of sprites (its indices
// are 0 .. count - 1), counted from the table.
struct SetRows {
    // Holds the lowest row once kSetRows is built.
    int first = 0;
    int count = 0;
};
inline constexpr std::array<SetRows, kSetCount> kSetRows = [] {
    std::array<SetRows, kSetCount> rows{};
    // Goes from the last row to the first, so the final write to first is the set's lowest row.
    // For Indietro, first is set to 24, then 23 and so on down to 13, while count climbs to 12.
    for (int row = kSpriteCount - 1; row >= 0; --row) {
        SetRows& r = rows[static_cast<std::size_t>(kSprites[static_cast<std::size_t>(row)].set)];
        r.first = row;
        ++r.count;
    }
    return rows;
}();

// set must be a real set: SetId::Count would index one past the end of kSetRows. The same holds
// for setCount.
constexpr int firstRow(SetId set) { return kSetRows[static_cast<std::size_t>(set)].first; }
constexpr int setCount(SetId set) { return kSetRows[static_cast<std::size_t>(set)].count; }

// Every set has sprites, its rows stand together in the order of SetId, and
// its indices count up from 0 without a gap.
static_assert(
    [] {
        // Compares each row with the one before. Row 13, Indietro(0), starts a new set, so its
        // index must be 0 and its set one more than Omino's; row 14 continues the set, so its
        // index must be 0 + 1.
        for (std::size_t row = 0; row < kSprites.size(); ++row) {
            const SpriteSpec& s = kSprites[row];
            // Testing row > 0 first keeps row 0 from reading the row before it.
            const bool sameSetAsBefore = row > 0 && kSprites[row - 1].set == s.set;
            if (s.index != (sameSetAsBefore ? kSprites[row - 1].index + 1 : 0)) return false;
            // A new set must be exactly the next in SetId, so a set can neither be skipped nor
            // come back further down; the first row must belong to set 0.
            if (!sameSetAsBefore &&
                static_cast<int>(s.set) != (row == 0 ? 0 : static_cast<int>(kSprites[row - 1].set) + 1))
                return false;
        }
        // The loop alone would accept a table that stops early, leaving the last sets without
        // rows.
        return kSprites.back().set == static_cast<SetId>(kSetCount - 1);
    }(),
    "sprite rows grouped by set in the order of SetId, indices from 0 without a gap");

// Doesn't check the index, so callers must, as Scene::setVisible does with setCount. Indietro(3)
// is row 13 + 3 = 16, but an index of 12 would give row 25, which belongs to Raccoglicasse.
constexpr int spriteRow(SetId set, int index) { return firstRow(set) + index; }

// Back to front: later sprites are drawn over earlier ones.
inline constexpr std::array<int, kSpriteCount> kStackingOrder = [] {
    // Holds table rows, not indices within a set; entry 0 is the rearmost.
    std::array<int, kSpriteCount> order{};
    // Must end at kSpriteCount: 13 + 15 + 2 + 12 + 30 + 5 + 3 = 80. A write past the end fails to
    // compile, and a shortfall leaves zeros that repeat row 0, which the check below refuses.
    std::size_t n = 0;
    // The limits here and below are written out by hand, so a sprite added to the table needs its
    // loop changed too.
    for (int i = 0; i <= 12; ++i) order[n++] = spriteRow(SetId::Omino, i);
    // Within a turtle set, index 1 lies under 0 and 0 under 2: Turtle1 has rows 27 to 29 and is
    // placed as 28, 27, 29.
    for (int t = 1; t <= 5; ++t)
        for (int pose : {1, 0, 2}) order[n++] = spriteRow(turtleSet(t), pose);
    order[n++] = spriteRow(SetId::Raccoglicasse, 0);
    order[n++] = spriteRow(SetId::Raccoglicasse, 1);
    order[n++] = spriteRow(SetId::Indietro, 0);
    // Runs downwards, so where two of these overlap the lower index is in front, the reverse of
    // Omino above.
    for (int i = 11; i >= 1; --i) order[n++] = spriteRow(SetId::Indietro, i);
    for (int f = 1; f <= 5; ++f)
        for (int i = 0; i <= 5; ++i) order[n++] = spriteRow(fishSet(f), i);
    for (int i = 0; i <= 4; ++i) order[n++] = spriteRow(SetId::mori, i);
    // Placed last, so these cover whatever they overlap.
    for (int i = 0; i <= 2; ++i) order[n++] = spriteRow(SetId::Life, i);
    return order;
}();
static_assert(
    [] {
        std::array<bool, kSpriteCount> placed{};
        // The array has exactly kSpriteCount entries, so if no row repeats, none can be absent. A
        // row outside the table would index past placed, which also fails to compile.
        for (int row : kStackingOrder) {
            if (placed[static_cast<std::size_t>(row)]) return false;
            placed[static_cast<std::size_t>(row)] = true;
        }
        return true;
    }(),
    "the stacking order places every sprite once");

}  // namespace morvaine
