// The committed background: a baseline colour JPEG of the window's picture
// size showing the console face and the water scene.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "expected_pictures.h"

namespace picturetest {
namespace {

// The library keeps only a pointer to base, in cinfo->err. base must stay the first member,
// because onError casts that pointer back to the whole ErrorManager to reach jump.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return to the library. The jump lands at the setjmp in decodeFrom,
// which then yields 1 and takes the failure branch.
void onError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

struct Decoded {
    bool ok = false;
    bool progressive = true, arithmetic = true;
    int components = 0, width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// Reads the whole file; on a decoding error the result is not ok.
bool decodeFrom(std::FILE* f, Decoded& d) {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    // Set before jpeg_create_decompress, since that call can already fail. The pixel vector
    // belongs to the caller, so a jump skips no destructor here.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    d.progressive = cinfo.progressive_mode;
    d.arithmetic = cinfo.arith_code;
    d.components = cinfo.num_components;
    d.width = static_cast<int>(cinfo.image_width);
    d.height = static_cast<int>(cinfo.image_height);
    // Set after jpeg_read_header, which picks a default, and before jpeg_start_decompress, which
    // acts on it. The output then has three bytes a pixel, while d.components keeps the file's own
    // count.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
    d.rgb.resize(stride * cinfo.output_height);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and moves row on: at
    // a width of 792 the rows begin at bytes 0, 2376, 4752.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = d.rgb.data() + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

Decoded decode(const std::string& path) {
    Decoded d;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return d;
    d.ok = decodeFrom(f, d);
    std::fclose(f);
    return d;
}

const std::string kPath = std::string(MORVAINE_PICTURE_DIR) + "/" + std::string(kBackgroundFile);

TEST(Background, IsABaselineColourJpegOfThePictureSize) {
    const Decoded d = decode(kPath);
    ASSERT_TRUE(d.ok) << "cannot decode " << kPath;
    EXPECT_FALSE(d.progressive);
    EXPECT_FALSE(d.arithmetic);
    EXPECT_EQ(d.components, 3);
    EXPECT_EQ(d.width, kBackgroundWidth);
    EXPECT_EQ(d.height, kBackgroundHeight);
}

// A few places whose look the game relies on: the sprites are drawn over
// them at fixed places.
struct Probe {
    const char* what;
    int x, y;
    bool (*looksRight)(int r, int g, int b);
};

// The limits are sums over the three channels: light needs more than 450, dark less than 210, and
// a grey of 100, 100, 100 (sum 300) is neither.
bool light(int r, int g, int b) { return r + g + b > 3 * 150; }
bool dark(int r, int g, int b) { return r + g + b < 3 * 70; }
bool lightBlue(int r, int, int b) { return b > r + 15 && b > 150; }
bool earthy(int r, int, int b) { return r > b + 20; }

// clang-format off
constexpr Probe kProbes[] = {
    {"light outer rim", 5, 5, light},
    {"black face", 100, 200, dark},
    {"dark screen frame", 208, 230, dark},
    {"sky", 400, 140, lightBlue},
    {"water", 400, 275, lightBlue},
    {"left bank rock", 225, 230, earthy},
    {"right bank rock", 570, 230, earthy},
    {"sea floor", 300, 318, earthy},
};
// clang-format on

TEST(Background, ShowsTheFaceAndTheWaterSceneInTheirPlaces) {
    const Decoded d = decode(kPath);
    ASSERT_TRUE(d.ok) << "cannot decode " << kPath;
    ASSERT_EQ(d.width, kBackgroundWidth);
    ASSERT_EQ(d.height, kBackgroundHeight);
    for (const Probe& p : kProbes) {
        // Rows follow one another at three bytes a pixel: the sky probe at (400, 140) starts at
        // (140 * 792 + 400) * 3 = 333840. The size checks above keep this unchecked index inside
        // rgb.
        const std::size_t i =
            (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(d.width) + static_cast<std::size_t>(p.x)) * 3;
        const int r = d.rgb[i], g = d.rgb[i + 1], b = d.rgb[i + 2];
        EXPECT_TRUE(p.looksRight(r, g, b))
            << p.what << " at (" << p.x << ", " << p.y << ") is " << r << "," << g << "," << b;
    }
}

}  // namespace
}  // namespace picturetest
