// The game's icon: the console's face, its bezel and screen, on a dark
// rounded square, at the sizes a desktop's icon theme asks for.
#pragma once

#include <array>
#include <filesystem>

namespace picturegen {

inline constexpr std::array<int, 7> kIconSizes{16, 32, 48, 64, 128, 256, 512};

// Writes morvaine-<size>.png for every size into outDir; the same bytes on
// every run.
void writeIcons(const std::filesystem::path& outDir);

}  // namespace picturegen
