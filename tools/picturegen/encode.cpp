/*
 * Turns finished pictures into files, one function per format. The GIF path builds a colour table,
 * opens the file, then sends the screen description, the transparency extension, the image
 * description and the rows in the order the format lays them out. Its failures are gathered in one
 * flag so that cleanup runs before the throw. The JPEG path hands libjpeg an open stream that must
 * outlive the compressor.
 */
#include "encode.h"

#include <gif_lib.h>
#include <jpeglib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace picturegen {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr openForWriting(const std::string& path) {
    FilePtr f(std::fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + path);
    return f;
}

// Smallest bit count, at least 1, whose power of two holds count colours: 2 gives 1, 5 gives 3, 16
// gives 4.
int colourBits(std::size_t count) {
    int bits = 1;
    while ((std::size_t{1} << bits) < count) ++bits;
    return bits;
}

}  // namespace

void writeGif(const std::string& path, const IndexedPicture& pic) {
    std::vector<GifColorType> colours;
    for (const Rgb& c : pic.palette) colours.push_back({c.r, c.g, c.b});
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (!map) throw std::runtime_error("colour table must have a power-of-two size: " + path);

    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) {
        GifFreeMapObject(map);
        throw std::runtime_error("cannot write " + path);
    }
    // Selects GIF89a, which the graphic control extension needs; it must precede the screen
    // description, since that call writes the header.
    EGifSetGifVersion(gif, true);

    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    gcb.TransparentColor = pic.transparent;
    GifByteType gce[4];
    const auto gceLength = EGifGCBToExtension(&gcb, gce);

    bool ok = EGifPutScreenDesc(gif, pic.width, pic.height, colourBits(pic.palette.size()), 0, map) == GIF_OK &&
              EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(gceLength), gce) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, pic.width, pic.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(pic.width));
    for (int y = 0; ok && y < pic.height; ++y) {
        const auto start = pic.pixels.begin() + static_cast<std::ptrdiff_t>(y) * pic.width;
        std::copy(start, start + pic.width, row.begin());
        ok = EGifPutLine(gif, row.data(), pic.width) == GIF_OK;
    }
    // The close stands before && so that it runs even after a failed step; it also releases gif.
    // The map is still ours, as giflib keeps its own copy.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) throw std::runtime_error("failed to encode " + path);
}

void writeJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    FilePtr file = openForWriting(path);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);  // baseline, Huffman tables of the standard
    jpeg_set_quality(&cinfo, 92, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    const auto stride = static_cast<std::size_t>(width) * 3;
    // jpeg_write_scanlines advances next_scanline, which ends the loop. At width 10 the stride is
    // 30, so row 2 starts at byte 60.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // FileCloser discards the result of fclose, so buffered data is flushed here, where an error
    // can still be thrown.
    if (std::fflush(file.get()) != 0) throw std::runtime_error("failed to write " + path);
}

}  // namespace picturegen
