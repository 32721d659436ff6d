// Reading a sprite picture with giflib, keeping the facts the tests look at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace picturetest {

struct Colour {
    int r, g, b;
};

struct GifFacts {
    std::string signature;  // first six bytes of the file
    int screenWidth = 0, screenHeight = 0;
    int imageCount = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    bool localColourTable = false;
    std::vector<Colour> globalColours;  // empty when there is no global table
    int controlBlocks = 0;              // graphic control extensions of the image
    int transparent = -1;               // from the control block, -1 if none
    std::vector<std::uint8_t> pixels;   // indices of the first image
};

// Throws std::runtime_error when giflib cannot read the file.
GifFacts readGif(const std::string& path);

// The colour of a pixel, or nothing when it is transparent.
std::optional<Colour> pixelColour(const GifFacts& gif, int x, int y);

inline bool isDark(const Colour& c) { return c.r + c.g + c.b < 3 * 128; }
inline bool isLight(const Colour& c) { return c.r + c.g + c.b >= 3 * 192; }
inline bool isNearBlack(const Colour& c) { return c.r <= 16 && c.g <= 16 && c.b <= 16; }

}  // namespace picturetest
