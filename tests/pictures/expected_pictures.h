// What every sprite picture must be: its file, its pixel size and the box its
// dark figure fills (pixels from the top-left corner, both ends included).
// Kept apart from the generator's own table so that each checks the other.
#pragma once

#include <array>
#include <ostream>
#include <string_view>

namespace picturetest {

struct Extent {
    int x0, x1, y0, y1;
    // Compares all four edges exactly, so a figure that is one pixel off on one side is unequal.
    bool operator==(const Extent&) const = default;
};

// The table fills these members by position, so their order is part of its format. The array's
// length is written out too: a new row needs a higher count to compile, and a count above the
// number of rows would leave entries with an empty file name.
struct ExpectedSprite {
    // A bare name without a folder, viewing a string literal that lives as long as the program. It
    // has to become a std::string before it can be joined to a path string.
    std::string_view file;
    int width, height;
    // Measured inside the picture, so each end stays below width or height. Moving frames share
    // one canvas and differ here: Fish1 is 49 by 61 throughout, while its box goes from rows 50 to
    // 59 in frame 1 to rows 1 to 6 in frame 5.
    Extent extent;
};

// How a test names the sprite in its output.
inline void PrintTo(const ExpectedSprite& s, std::ostream* os) { *os << s.file; }

// clang-format off
inline constexpr std::array<ExpectedSprite, 73> kExpectedSprites{{
    {"Omino_1.gif", 39, 65, {0, 35, 3, 61}},
    {"Omino_2.gif", 37, 44, {2, 33, 3, 41}},
    {"Omino_3.gif", 36, 40, {1, 34, 1, 37}},
    {"Omino_4.gif", 36, 43, {4, 32, 3, 39}},
    {"Omino_5.gif", 36, 49, {3, 33, 7, 44}},
    {"Omino_6.gif", 35, 40, {3, 31, 2, 36}},
    {"Omino_7.gif", 38, 45, {4, 34, 3, 40}},
    {"Omino_8.gif", 35, 40, {3, 32, 1, 37}},
    {"Omino_9.gif", 35, 40, {1, 33, 1, 38}},
    {"Omino_10.gif", 35, 42, {2, 32, 1, 39}},
    {"Omino_11.gif", 45, 43, {2, 42, 2, 39}},
    {"Omino_12.gif", 55, 44, {6, 51, 6, 40}},
    {"Indietro_1.gif", 39, 65, {10, 35, 32, 61}},
    {"Indietro_2.gif", 37, 44, {2, 33, 12, 41}},
    {"Indietro_3.gif", 36, 40, {5, 33, 8, 37}},
    {"Indietro_4.gif", 36, 43, {4, 32, 12, 39}},
    {"Indietro_5.gif", 36, 49, {3, 33, 16, 44}},
    {"Indietro_6.gif", 35, 40, {3, 31, 10, 36}},
    {"Indietro_7.gif", 38, 45, {4, 34, 12, 40}},
    {"Indietro_8.gif", 35, 40, {3, 32, 10, 37}},
    {"Indietro_9.gif", 35, 40, {1, 31, 9, 38}},
    {"Indietro_10.gif", 35, 42, {2, 32, 11, 39}},
    {"Indietro_11.gif", 45, 43, {2, 36, 9, 39}},
    {"Raccoglicasse_0.gif", 60, 45, {11, 48, 3, 43}},
    {"Raccoglicasse_1.gif", 60, 45, {15, 58, 3, 43}},
    {"Turtle1_0.gif", 40, 30, {5, 38, 5, 28}},
    {"Turtle1_1.gif", 40, 30, {1, 38, 1, 22}},
    {"Turtle1_2.gif", 36, 37, {5, 33, 7, 32}},
    {"Turtle2_0.gif", 40, 30, {6, 39, 4, 28}},
    {"Turtle2_1.gif", 43, 33, {3, 40, 2, 22}},
    {"Turtle2_2.gif", 35, 38, {2, 30, 7, 33}},
    {"Turtle3_0.gif", 42, 32, {5, 39, 6, 29}},
    {"Turtle3_1.gif", 42, 32, {2, 39, 1, 23}},
    {"Turtle3_2.gif", 28, 32, {2, 26, 2, 28}},
    {"Turtle4_0.gif", 40, 30, {1, 35, 6, 28}},
    {"Turtle4_1.gif", 40, 30, {1, 38, 0, 23}},
    {"Turtle4_2.gif", 41, 41, {10, 35, 9, 35}},
    {"Turtle5_0.gif", 37, 32, {0, 35, 10, 31}},
    {"Turtle5_1.gif", 37, 32, {0, 36, 2, 26}},
    {"Turtle5_2.gif", 37, 38, {5, 31, 7, 33}},
    {"Fish1_1.gif", 49, 61, {1, 16, 50, 59}},
    {"Fish1_2.gif", 49, 61, {13, 28, 37, 44}},
    {"Fish1_3.gif", 49, 61, {27, 42, 25, 32}},
    {"Fish1_4.gif", 49, 61, {31, 44, 12, 22}},
    {"Fish1_5.gif", 49, 61, {32, 47, 1, 6}},
    {"Fish2_1.gif", 24, 60, {1, 17, 51, 58}},
    {"Fish2_2.gif", 24, 60, {5, 19, 39, 48}},
    {"Fish2_3.gif", 24, 60, {7, 23, 25, 32}},
    {"Fish2_4.gif", 24, 60, {9, 23, 13, 23}},
    {"Fish2_5.gif", 24, 60, {6, 22, 0, 8}},
    {"Fish3_1.gif", 39, 66, {5, 21, 54, 60}},
    {"Fish3_2.gif", 39, 66, {13, 27, 41, 47}},
    {"Fish3_3.gif", 39, 66, {16, 31, 28, 34}},
    {"Fish3_4.gif", 39, 66, {19, 34, 15, 23}},
    {"Fish3_5.gif", 39, 66, {18, 34, 2, 9}},
    {"Fish4_1.gif", 37, 72, {15, 32, 57, 64}},
    {"Fish4_2.gif", 37, 72, {14, 28, 44, 51}},
    {"Fish4_3.gif", 37, 72, {9, 25, 31, 37}},
    {"Fish4_4.gif", 37, 72, {8, 22, 18, 25}},
    {"Fish4_5.gif", 37, 72, {5, 21, 5, 12}},
    {"Fish5_1.gif", 58, 67, {38, 53, 54, 61}},
    {"Fish5_2.gif", 58, 67, {27, 41, 42, 48}},
    {"Fish5_3.gif", 58, 67, {15, 30, 30, 36}},
    {"Fish5_4.gif", 58, 67, {12, 26, 17, 24}},
    {"Fish5_5.gif", 58, 67, {7, 24, 5, 12}},
    {"mori_0.gif", 43, 76, {4, 39, 3, 72}},
    {"mori_1.gif", 44, 76, {4, 39, 3, 73}},
    {"mori_2.gif", 34, 68, {3, 31, 3, 64}},
    {"mori_3.gif", 38, 68, {1, 36, 1, 64}},
    {"mori_4.gif", 46, 75, {6, 42, 3, 71}},
    {"Life_0.gif", 23, 18, {1, 22, 0, 17}},
    {"Life_1.gif", 23, 18, {1, 22, 0, 17}},
    {"Life_2.gif", 23, 18, {1, 22, 0, 17}},
}};
// clang-format on

inline constexpr std::string_view kBackgroundFile = "background.jpg";
// The background test's probes are pixel positions in a picture of exactly this size, so a new
// width or height means checking those positions again.
inline constexpr int kBackgroundWidth = 792;
inline constexpr int kBackgroundHeight = 478;

}  // namespace picturetest
