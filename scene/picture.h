// A decoded picture: 32-bit pixels, alpha (the top byte) 0 where the
// picture's transparent colour lies and 0xFF everywhere else, the colour
// bytes in the order the host's screen takes them, so that a frame goes to
// it as it is: 0xAARRGGBB on the desktop and Windows; R, G, B, A in memory
// (0xAABBGGRR) in the browser, as a canvas's ImageData holds them.
#pragma once

#include <cstdint>
#include <vector>

namespace morvaine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kRgbaInMemory = true;
#else
inline constexpr bool kRgbaInMemory = false;
#endif

// An opaque pixel of this colour, in that order.
constexpr std::uint32_t opaquePixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::uint32_t first = kRgbaInMemory ? blue : red, last = kRgbaInMemory ? red : blue;
    return 0xFF000000u | first << 16 | std::uint32_t{green} << 8 | last;
}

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

inline bool opaque(std::uint32_t pixel) { return (pixel >> 24) != 0; }

// A frame to paint into: 32-bit pixels, `pitch` pixels to a row, at least
// the client area's size.
struct FrameView {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
};

}  // namespace morvaine
