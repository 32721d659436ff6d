// The decoded pictures as one block: the game's own pictures come back from
// it equal, word for word; any change to the block, its length or the
// sizes it is read against is refused and leaves the pictures as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/decoding/picture_decoder.h"
#include "scene/picture_block.h"

namespace morvaine {
namespace {

// The pictures come from a full decode and the sizes from a separate call, so the tests can hold
// one against the other.
struct Decoded {
    std::unique_ptr<ScenePictures> pictures = std::make_unique<ScenePictures>();
    PictureSizes sizes;
};

// Uses EXPECT because gtest's ASSERT macros can't return from a function with a result. After a
// failed decode the caller still gets what there is, with the failure recorded.
Decoded decoded() {
    Decoded d;
    std::string error;
    EXPECT_TRUE(decodeScenePictures(*d.pictures, error)) << error;
    EXPECT_TRUE(scenePictureSizes(d.sizes, error)) << error;
    return d;
}

// The pixels are compared inside EXPECT_TRUE, so a mismatch doesn't print two whole pixel vectors.
void expectEqual(const Picture& a, const Picture& b, const std::string& what) {
    EXPECT_EQ(a.width, b.width) << what;
    EXPECT_EQ(a.height, b.height) << what;
    EXPECT_EQ(a.left, b.left) << what;
    EXPECT_EQ(a.top, b.top) << what;
    EXPECT_TRUE(a.pixels == b.pixels) << what;
}

// Entry 0 of the sizes is the background and sprite row r has entry r + 1. A placeholder row must
// be empty in the decoded pictures and agree with its size entry too.
TEST(PictureBlock, TheHeadersGiveTheSizeOfEveryDecodedPicture) {
    const Decoded d = decoded();
    EXPECT_EQ(d.sizes[0].width, d.pictures->background.width);
    EXPECT_EQ(d.sizes[0].height, d.pictures->background.height);
    for (int row = 0; row < kSpriteCount; ++row) {
        const Picture& p = d.pictures->sprites[static_cast<std::size_t>(row)];
        EXPECT_EQ(d.sizes[static_cast<std::size_t>(row) + 1].width, p.width) << row;
        EXPECT_EQ(d.sizes[static_cast<std::size_t>(row) + 1].height, p.height) << row;
        EXPECT_EQ(p.empty(), !kSprites[static_cast<std::size_t>(row)].hasPicture) << row;
    }
}

TEST(PictureBlock, GivesBackTheDecodedPicturesWordForWord) {
    const Decoded d = decoded();
    const std::vector<std::uint32_t> block = writePictureBlock(*d.pictures);
    EXPECT_EQ(block.size(), pictureBlockWords(d.sizes));
    auto back = std::make_unique<ScenePictures>();
    ASSERT_TRUE(readPictureBlock(block.data(), block.size(), d.sizes, *back));
    expectEqual(back->background, d.pictures->background, "background");
    for (int row = 0; row < kSpriteCount; ++row)
        expectEqual(back->sprites[static_cast<std::size_t>(row)], d.pictures->sprites[static_cast<std::size_t>(row)],
                    "sprite row " + std::to_string(row));
    // In the order given: the pixels of the background first, the last
    // sprite's just before the check value.
    const std::size_t header = 1 + 4 * (1 + kSpriteCount);
    // The header is one mark word and four words for each picture, background included, so the
    // first pixel stands at this index.
    EXPECT_EQ(block[header], d.pictures->background.pixels.front());
    // Rows without a picture add no pixels to the block, so the search steps back to the last row
    // that has some. It relies on at least one such row.
    int last = kSpriteCount - 1;
    while (d.pictures->sprites[static_cast<std::size_t>(last)].empty()) --last;
    EXPECT_EQ(block[block.size() - 2], d.pictures->sprites[static_cast<std::size_t>(last)].pixels.back());
}

// A case may change the block, the sizes or both; it works on copies.
struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint32_t>&, PictureSizes&)> apply;
};

TEST(PictureBlock, RefusesAnyChangeAndLeavesThePicturesAsTheyWere) {
    const Decoded d = decoded();
    const std::vector<std::uint32_t> good = writePictureBlock(*d.pictures);
    // Picture n's four words start at 1 + 4 * n. The case that changes a sprite's place alters
    // word 1 + 4 * 5 + 2 = 23, the third word of picture 5, which is sprite row 4.
    const std::size_t header = 1 + 4 * (1 + kSpriteCount);
    const Damage cases[] = {
        {"empty", [](auto& b, auto&) { b.clear(); }},
        {"cut by one word", [](auto& b, auto&) { b.pop_back(); }},
        {"cut to its header", [header](auto& b, auto&) { b.resize(header + 1); }},
        {"one word more", [](auto& b, auto&) { b.push_back(0); }},
        {"another mark", [](auto& b, auto&) { b[0] ^= 1; }},
        {"a background pixel changed", [header](auto& b, auto&) { b[header + 1000] ^= 0x00010000; }},
        {"the last sprite pixel changed", [](auto& b, auto&) { b[b.size() - 2] ^= 1; }},
        {"two different pixels swapped",
         [header](auto& b, auto&) {
             // Swapping equal words would change nothing, so the partner is the first word that
             // differs from the first pixel. The swap keeps the sum of the words, so a check value
             // that merely added them up would miss it.
             auto other = std::find_if(b.begin() + header, b.end(), [&](std::uint32_t w) { return w != b[header]; });
             std::swap(b[header], *other);
         }},
        {"the check value changed", [](auto& b, auto&) { b.back() ^= 0x80000000; }},
        {"a sprite's place changed", [](auto& b, auto&) { b[1 + 4 * 5 + 2] += 1; }},
        {"read against other sizes", [](auto&, auto& s) { s[1].width += 1; }},
        {"a background of another size", [](auto&, auto& s) { s[0].height -= 1; }},
    };
    for (const Damage& c : cases) {
        // Each case starts from the undamaged block and sizes, so no damage carries over into the
        // next.
        std::vector<std::uint32_t> block = good;
        PictureSizes sizes = d.sizes;
        c.apply(block, sizes);
        auto out = std::make_unique<ScenePictures>();
        // A mark in the target: a reader that stored anything in the background's width before
        // refusing would overwrite the 7.
        out->background.width = 7;
        EXPECT_FALSE(readPictureBlock(block.data(), block.size(), sizes, *out)) << c.what;
        EXPECT_EQ(out->background.width, 7) << c.what;
        EXPECT_TRUE(out->background.pixels.empty() && out->sprites[1].pixels.empty()) << c.what;
    }
}

}  // namespace
}  // namespace morvaine
