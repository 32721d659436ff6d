// The window's background: the face of the console with the water scene on
// its screen.
#pragma once

#include <cstdint>
#include <vector>

namespace picturegen {

// Packed R, G, B rows of kBackgroundWidth x kBackgroundHeight pixels.
std::vector<std::uint8_t> drawBackground();

}  // namespace picturegen
