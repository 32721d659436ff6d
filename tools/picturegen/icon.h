// The game's icon: the console's face, its bezel and screen, on a dark
// rounded square, at the sizes a desktop's icon theme asks for.
#pragma once

#include <array>
#include <filesystem>

namespace picturegen {

inline constexpr std::array<int, 8> kIconSizes{16, 32, 48, 64, 128, 192, 256, 512};
// The maskable icon a home screen crops to its own shape: the face to every
// edge, the bezel inside the middle circle that every shape keeps.
inline constexpr int kMaskableIconSize = 512;

// Writes morvaine-<size>.png for every size and morvaine-maskable-<size>.png
// into outDir; the same bytes on every run.
void writeIcons(const std::filesystem::path& outDir);

}  // namespace picturegen
