// Writing the pictures: sprites as GIF89a with giflib, the background as a
// baseline JPEG with libjpeg. Both writers give the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render.h"

namespace picturegen {

// One image filling the logical screen, not interlaced, with a global colour
// table only and the transparent index declared in a graphic control block.
void writeGif(const std::string& path, const IndexedPicture& picture);

// Rows of packed R, G, B bytes.
void writeJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace picturegen
