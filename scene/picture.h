// A decoded picture: pixels as 0xAARRGGBB, alpha 0 where the picture's
// transparent colour lies and 0xFF everywhere else.
#pragma once

#include <cstdint>
#include <vector>

namespace morvaine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Where its top-left corner lies in the frame; used for the background,
    // of which the game keeps only the part under the sprites.
    int left = 0;
    int top = 0;

    bool empty() const { return width == 0 || height == 0; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline bool opaque(std::uint32_t argb) { return (argb >> 24) != 0; }

// A frame to paint into: 32-bit pixels, `pitch` pixels to a row, at least
// the client area's size.
struct FrameView {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
};

}  // namespace morvaine
