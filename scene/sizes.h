// The sizes every part of the game agrees on, in pixels: the window's client
// area, the background picture, and the twips the sprite table is written in.
#pragma once

namespace morvaine {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kClientWidth = 789;
inline constexpr int kClientHeight = 474;
inline constexpr int kBackgroundWidth = 792;
inline constexpr int kBackgroundHeight = 478;

}  // namespace morvaine
