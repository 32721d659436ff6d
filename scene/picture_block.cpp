/*
 * Packs the scene's pictures into one run of 32-bit words and unpacks them again. Writer and
 * reader both number the pictures through pictureAt, so the two agree on where each one's fields
 * and pixels stand. The reader compares length, mark, sizes and check value before it writes
 * anything, which is how a refused block leaves out unchanged.
 */
#include "scene/picture_block.h"

#include <cstring>
#include <tuple>

namespace morvaine {

namespace {

constexpr std::uint32_t kMark = 0x4D565031;  // "MVP1"
constexpr std::size_t kPictureCount = std::tuple_size_v<PictureSizes>;
constexpr std::size_t kFieldsPerPicture = 4;
// The mark and four fields for each picture: 80 sprites and the background make 1 + 81 * 4 = 325
// words.
constexpr std::size_t kHeaderWords = 1 + kPictureCount * kFieldsPerPicture;

// FNV-1a over the words taken two at a time, folded to 32 bits: cheap
// enough for an engine that interprets the program, and any one changed
// word changes it.
std::uint32_t checkValue(const std::uint32_t* words, std::size_t count) {
    constexpr std::uint64_t kPrime = 0x100000001B3ULL;
    std::uint64_t h = 0xCBF29CE484222325ULL;
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        std::uint64_t pair = 0;
        // memcpy because words need only be aligned for 32 bits. The pair's value follows the
        // host's byte order, and so does the result.
        std::memcpy(&pair, words + i, sizeof pair);
        h = (h ^ pair) * kPrime;
    }
    // An odd count leaves one word over: of 5 words, pairs start at 0 and 2 and word 4 goes in
    // alone.
    if (i < count) h = (h ^ words[i]) * kPrime;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

Picture& pictureAt(ScenePictures& p, std::size_t i) { return i == 0 ? p.background : p.sprites[i - 1]; }
const Picture& pictureAt(const ScenePictures& p, std::size_t i) { return i == 0 ? p.background : p.sprites[i - 1]; }

std::size_t pixelCount(std::uint32_t width, std::uint32_t height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

std::size_t pictureBlockWords(const PictureSizes& sizes) {
    // The extra word is the check value.
    std::size_t words = kHeaderWords + 1;
    for (const PictureSize& size : sizes)
        words += pixelCount(static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height));
    return words;
}

// Each picture must hold exactly width times height pixels, since the reader finds the next
// picture's pixels by that product.
std::vector<std::uint32_t> writePictureBlock(const ScenePictures& pictures) {
    std::vector<std::uint32_t> block{kMark};
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const Picture& p = pictureAt(pictures, i);
        block.insert(block.end(), {static_cast<std::uint32_t>(p.width), static_cast<std::uint32_t>(p.height),
                                   static_cast<std::uint32_t>(p.left), static_cast<std::uint32_t>(p.top)});
    }
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const Picture& p = pictureAt(pictures, i);
        block.insert(block.end(), p.pixels.begin(), p.pixels.end());
    }
    // Computed before the push, so it covers every word but itself.
    block.push_back(checkValue(block.data(), block.size()));
    return block;
}

bool readPictureBlock(const std::uint32_t* words, std::size_t count, const PictureSizes& sizes, ScenePictures& out) {
    // The length goes first: once it matches, the mark, the header and the last word can all be
    // read.
    if (count != pictureBlockWords(sizes) || words[0] != kMark) return false;
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const std::uint32_t* field = words + 1 + i * kFieldsPerPicture;
        if (field[0] != static_cast<std::uint32_t>(sizes[i].width) ||
            field[1] != static_cast<std::uint32_t>(sizes[i].height))
            return false;
    }
    // Also the one check that covers left and top, which have no expected values to compare with.
    if (checkValue(words, count - 1) != words[count - 1]) return false;
    const std::uint32_t* pixels = words + kHeaderWords;
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const std::uint32_t* field = words + 1 + i * kFieldsPerPicture;
        Picture& p = pictureAt(out, i);
        p.width = static_cast<int>(field[0]);
        p.height = static_cast<int>(field[1]);
        // A negative offset survives the trip: -1 is stored as 0xFFFFFFFF and converts back to -1.
        p.left = static_cast<int>(field[2]);
        p.top = static_cast<int>(field[3]);
        const std::size_t n = pixelCount(field[0], field[1]);
        p.pixels.assign(pixels, pixels + n);
        pixels += n;
    }
    return true;
}

}  // namespace morvaine
