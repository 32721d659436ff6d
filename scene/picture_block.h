// The scene's decoded pictures as one block of words, so that a host can
// keep them and hand them back on a later start instead of decoding again
// (the page keeps them in the browser's Cache Storage). In a fixed order:
// a mark, each picture's width, height, left and top (the background, then
// the sprites by row), their pixels in the same order, and a check value
// over everything before it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/scene.h"

namespace morvaine {

struct PictureSize {
    int width = 0;
    int height = 0;
};
// Every picture's size, the background's first, then the sprites' by row
// (0 by 0 for a row with no picture).
using PictureSizes = std::array<PictureSize, 1 + kSpriteCount>;

// The words of the block of pictures of these sizes.
std::size_t pictureBlockWords(const PictureSizes& sizes);

std::vector<std::uint32_t> writePictureBlock(const ScenePictures& pictures);

// Fills out from a block writePictureBlock made of pictures of the sizes
// given. False, leaving out as it was, for anything else: a wrong mark,
// size, length or check value.
bool readPictureBlock(const std::uint32_t* words, std::size_t count, const PictureSizes& sizes, ScenePictures& out);

}  // namespace morvaine
