// The virtual-key codes the rules answer to, and the modifier mask.
#pragma once

#include <cstdint>

namespace morvaine {

inline constexpr std::uint16_t kKeyEscape = 27;
inline constexpr std::uint16_t kKeyF1 = 112;
inline constexpr std::uint16_t kKeyF2 = 113;
inline constexpr std::uint16_t kKeyLeft = 37;
inline constexpr std::uint16_t kKeyRight = 39;

inline constexpr std::uint16_t kShiftMask = 1;
inline constexpr std::uint16_t kCtrlMask = 2;
inline constexpr std::uint16_t kAltMask = 4;

}  // namespace morvaine
