// What Form_Load cuts the window to, in pixels from the window's outer
// top-left corner: its client area, the frame and the title bar cut away.
// On its own so that a host can meet the cut without the rules' header.
#pragma once

#include "scene/rect.h"
#include "scene/sizes.h"

namespace morvaine {

inline constexpr Rect kClientCut{3, 22, kClientWidth, kClientHeight};

}  // namespace morvaine
