// The colours of the sprite pictures, in the fixed order of their colour
// table. Figures are drawn in these colours only.
#pragma once

#include <array>
#include <cstdint>

namespace picturegen {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Colour-table slot of the transparent colour in every sprite picture.
inline constexpr int kTransparentIndex = 0;
// Stands for "see-through" in the colour table; no figure pixel uses it.
inline constexpr Rgb kKey{255, 0, 255};

inline constexpr Rgb kInk{7, 7, 7};           // the near-black of the figures
inline constexpr Rgb kBlack{0, 0, 0};         // pure black
inline constexpr Rgb kShade{52, 52, 52};      // dark grey details inside a figure
inline constexpr Rgb kShade2{84, 84, 84};     // lighter dark grey (still dark)
inline constexpr Rgb kNavy{22, 24, 36};       // dark with a slight blue tint: clothes
inline constexpr Rgb kUmber{58, 34, 18};      // tinted dark: skin, hair
inline constexpr Rgb kMoss{22, 46, 30};       // tinted dark: the receiver's jacket
inline constexpr Rgb kFringe{236, 236, 236};  // light edge along outlines
inline constexpr Rgb kWhite{255, 255, 255};   // marks, eyes
inline constexpr Rgb kPale{206, 206, 206};    // light grey

// Colour table of the full-colour sprite pictures (padded to 256 with black).
inline constexpr std::array<Rgb, 11> kSpritePalette{kKey,   kInk,  kBlack,  kShade, kShade2, kNavy,
                                                    kUmber, kMoss, kFringe, kWhite, kPale};
// Colour table of the two-colour pictures (the life marks).
inline constexpr std::array<Rgb, 2> kTwoColourPalette{kKey, kBlack};

}  // namespace picturegen
