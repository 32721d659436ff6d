// The committed sprite pictures: format, size, figure extent and style.
#include <gtest/gtest.h>

#include <string>

#include "expected_pictures.h"
#include "gif_file.h"

namespace picturetest {
namespace {

std::string committed(std::string_view file) { return std::string(MORVAINE_PICTURE_DIR) + "/" + std::string(file); }

// Life marks follow rules of their own in the per-picture test: a global table of 2 colours
// instead of 256, and opaque pixels that are pure black, with no light fringe asked for.
bool isLifeMark(const ExpectedSprite& s) { return s.file.starts_with("Life_"); }

std::string text(const Extent& e) {
    return "x " + std::to_string(e.x0) + "-" + std::to_string(e.x1) + ", y " + std::to_string(e.y0) + "-" +
           std::to_string(e.y1);
}

class SpritePicture : public testing::TestWithParam<ExpectedSprite> {};

// The checks that later code leans on are ASSERTs: a wrong size or transparent index ends the test
// before the pixels are read. The others are EXPECTs, so one run reports every mismatch.
TEST_P(SpritePicture, HasTheGameFormatSizeAndFigureExtent) {
    const ExpectedSprite& want = GetParam();
    const GifFacts gif = readGif(committed(want.file));

    EXPECT_EQ(gif.signature, "GIF89a");
    EXPECT_EQ(gif.screenWidth, want.width);
    EXPECT_EQ(gif.screenHeight, want.height);
    ASSERT_EQ(gif.imageCount, 1);
    EXPECT_EQ(gif.left, 0);
    EXPECT_EQ(gif.top, 0);
    ASSERT_EQ(gif.width, want.width);
    ASSERT_EQ(gif.height, want.height);
    EXPECT_FALSE(gif.interlaced);
    EXPECT_FALSE(gif.localColourTable);
    ASSERT_EQ(gif.globalColours.size(), isLifeMark(want) ? 2u : 256u);
    EXPECT_EQ(gif.controlBlocks, 1);
    ASSERT_GE(gif.transparent, 0) << "no transparent colour declared";
    // An index past the table would make the lookup on the next line read out of bounds.
    ASSERT_LT(gif.transparent, static_cast<int>(gif.globalColours.size()));
    const Colour key = gif.globalColours[static_cast<std::size_t>(gif.transparent)];

    // Starts inside out, each minimum at the picture's size and each maximum at -1, so the first
    // dark pixel sets all four. A picture without dark pixels keeps these values and fails the
    // comparison. Both ends count: a lone dark pixel at (5, 7) gives x 5-5, y 7-7.
    Extent dark{want.width, -1, want.height, -1};
    int light = 0, midTones = 0, notBlack = 0, lookAlikes = 0;
    for (int y = 0; y < gif.height; ++y)
        for (int x = 0; x < gif.width; ++x) {
            const auto c = pixelColour(gif, x, y);
            if (!c) continue;
            // The table may hold the transparent colour a second time under another index. Such a
            // pixel is opaque but has the key's colour, so the colours are compared here, not the
            // indices.
            if (c->r == key.r && c->g == key.g && c->b == key.b) ++lookAlikes;
            if (c->r != 0 || c->g != 0 || c->b != 0) ++notBlack;
            if (isLight(*c))
                ++light;
            else if (!isDark(*c))
                ++midTones;
            if (isDark(*c)) {
                dark.x0 = std::min(dark.x0, x);
                dark.x1 = std::max(dark.x1, x);
                dark.y0 = std::min(dark.y0, y);
                dark.y1 = std::max(dark.y1, y);
            }
        }
    EXPECT_EQ(dark, want.extent) << "dark figure covers " << text(dark) << ", wanted " << text(want.extent);
    EXPECT_EQ(midTones, 0) << "opaque pixels neither dark nor light";
    EXPECT_EQ(lookAlikes, 0) << "opaque pixels in the transparent colour";
    // The fringe is asked for only here, since a life mark of pure black pixels has none to show.
    if (isLifeMark(want)) {
        EXPECT_EQ(notBlack, 0) << "a life mark is pure black";
    } else {
        EXPECT_GT(light, 0) << "no light fringe";
    }
}

// The suffix is cut at the dot because gtest takes only letters, digits and underscores in a
// parameter name: Omino_12.gif becomes Omino_12.
INSTANTIATE_TEST_SUITE_P(Committed, SpritePicture, testing::ValuesIn(kExpectedSprites),
                         [](const testing::TestParamInfo<ExpectedSprite>& p) {
                             return std::string(p.param.file.substr(0, p.param.file.find('.')));
                         });

// The share is taken over the pixels of all sprites together, so a large figure weighs more than a
// small one and a single picture may lie outside the limits.
TEST(SpritePictures, AboutThreeQuartersOfTheDrawnPixelsAreNearBlack) {
    long opaque = 0, nearBlack = 0;
    for (const ExpectedSprite& s : kExpectedSprites) {
        const GifFacts gif = readGif(committed(s.file));
        for (int y = 0; y < gif.height; ++y)
            for (int x = 0; x < gif.width; ++x)
                if (const auto c = pixelColour(gif, x, y)) {
                    ++opaque;
                    if (isNearBlack(*c)) ++nearBlack;
                }
    }
    // Guards the division below against a zero count.
    ASSERT_GT(opaque, 0);
    const double share = static_cast<double>(nearBlack) / static_cast<double>(opaque);
    EXPECT_GE(share, 0.65);
    EXPECT_LE(share, 0.90);
}

// Every figure is a dark silhouette with at most a light fringe and a few
// light marks: most of its drawn pixels are dark. The one outline figure, the
// porter leaning out to hand the parcel over, is the exception.
TEST(SpritePictures, EachFigureButTheOutlinedPorterIsADarkSilhouette) {
    // An ASSERT that fails in this loop ends the whole test, so the sprites after it go unchecked.
    for (const ExpectedSprite& s : kExpectedSprites) {
        const GifFacts gif = readGif(committed(s.file));
        int opaque = 0, dark = 0;
        for (int y = 0; y < gif.height; ++y)
            for (int x = 0; x < gif.width; ++x)
                if (const auto c = pixelColour(gif, x, y)) {
                    ++opaque;
                    if (isDark(*c)) ++dark;
                }
        ASSERT_GT(opaque, 0) << s.file;
        // The exception is tied to the file name; a renamed outline picture would be held to the
        // silhouette rule.
        const bool outline = s.file == "Omino_12.gif";
        // Doubling the dark count compares with one half without rounding. Exactly half fails both
        // ways: with 50 dark of 100, neither 100 < 100 nor 100 > 100 holds.
        if (outline)
            EXPECT_LT(2 * dark, opaque) << s.file << " is drawn in outline: mostly light inside a dark line";
        else
            EXPECT_GT(2 * dark, opaque) << s.file << ": " << dark << " of " << opaque << " drawn pixels are dark";
    }
}

// The empty-handed porter is the carrying porter with the parcel taken away:
// every dark pixel of Indietro(k) is dark in Omino(k) too, and the carrying
// picture has dark pixels (the parcel) that the empty-handed one lacks.
TEST(SpritePictures, EmptyHandedPorterIsTheCarryingPorterWithoutTheParcel) {
    for (int k = 1; k <= 11; ++k) {
        const GifFacts empty = readGif(committed("Indietro_" + std::to_string(k) + ".gif"));
        const GifFacts carrying = readGif(committed("Omino_" + std::to_string(k) + ".gif"));
        // The loops run over the empty-handed picture's size and read both pictures at the same
        // place, so the sizes must agree first.
        ASSERT_EQ(empty.width, carrying.width) << k;
        ASSERT_EQ(empty.height, carrying.height) << k;
        int onlyEmpty = 0, onlyCarrying = 0;
        for (int y = 0; y < empty.height; ++y)
            for (int x = 0; x < empty.width; ++x) {
                const auto e = pixelColour(empty, x, y);
                const auto c = pixelColour(carrying, x, y);
                // A transparent pixel counts as not dark, and the test for a colour must come
                // before it is read.
                const bool darkE = e && isDark(*e), darkC = c && isDark(*c);
                if (darkE && !darkC) ++onlyEmpty;
                if (darkC && !darkE) ++onlyCarrying;
            }
        EXPECT_EQ(onlyEmpty, 0) << "Indietro_" << k << " has dark pixels Omino_" << k << " lacks";
        // A few stray pixels don't pass for a parcel: 20 fail, 21 are enough.
        EXPECT_GT(onlyCarrying, 20) << "Omino_" << k << " shows no parcel";
    }
}

}  // namespace
}  // namespace picturetest
