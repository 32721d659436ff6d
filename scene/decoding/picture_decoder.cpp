/*
 * Turns the compiled-in GIF and JPEG bytes into Pictures of 32-bit pixels. The sprite functions
 * share forEachSpriteFile, which walks the sprite table, finds each row's file and hands it to a
 * callback that either decodes the GIF or reads its size. The background goes through decodeJpeg
 * one line at a time, each line feeding the kept part and, if there is one, the frame. A failure
 * ends the work at once with false and a message; what earlier rows wrote to out stays there.
 */
#include "scene/decoding/picture_decoder.h"

#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "scene/decoding/embedded_files.h"

namespace morvaine {

namespace {

struct Bytes {
    const unsigned char* data;
    std::size_t size;
    // Never passes size, so the subtraction in readBytes can't wrap.
    std::size_t offset = 0;
};

// giflib calls this whenever it wants more input. With 10 bytes left and 255 wanted it copies 10
// and returns 10; giflib takes the short count as a failed read.
int readBytes(GifFileType* gif, GifByteType* to, int wanted) {
    auto* in = static_cast<Bytes*>(gif->UserData);
    const std::size_t n = std::min(static_cast<std::size_t>(wanted), in->size - in->offset);
    std::memcpy(to, in->data + in->offset, n);
    in->offset += n;
    return static_cast<int>(n);
}

struct JpegError {
    // Must stay the first member: jpegFailed gets a pointer to base and casts it back to the whole
    // JpegError.
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

// libjpeg's own error_exit ends the process, and a replacement must not return to the library, so
// this jumps back to the setjmp in decodeJpeg.
[[noreturn]] void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->escape, 1); }
void jpegQuiet(j_common_ptr) {}

// One GIF's first image, its transparent index (if any) clear.
bool decodeGif(const unsigned char* data, std::size_t size, Picture& out) {
    Bytes in{data, size};
    int status = 0;
    GifFileType* gif = DGifOpen(&in, readBytes, &status);
    if (!gif) return false;
    bool ok = false;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
        const SavedImage& image = gif->SavedImages[0];
        // The image's own colour map goes before the screen's; both can be null, which the
        // condition below refuses.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        GraphicsControlBlock gcb{};
        // Set before the lookup because gcb stays as it is when the image has no graphics control
        // block; the zero from the braces would make index 0 transparent.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, 0, &gcb);
        const GifImageDesc& d = image.ImageDesc;
        // The one image must fill the screen, so the decoded size equals the header size that
        // scenePictureSizes reports.
        if (map && d.Left == 0 && d.Top == 0 && d.Width == gif->SWidth && d.Height == gif->SHeight && !d.Interlace) {
            // Each index's pixel, looked up once for the picture, the
            // transparent one clear; an index past the colour map is refused.
            std::array<std::uint32_t, 256> colours{};
            for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
                colours[static_cast<std::size_t>(i)] =
                    opaquePixel(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
            // Comes after the loop so that it overrides the map's colour for that index.
            if (gcb.TransparentColor >= 0 && gcb.TransparentColor < 256)
                colours[static_cast<std::size_t>(gcb.TransparentColor)] = 0;
            const GifByteType* raster = image.RasterBits;
            const std::size_t count = static_cast<std::size_t>(d.Width) * static_cast<std::size_t>(d.Height);
            // The whole raster is checked before out is touched, so a refused GIF leaves out as it
            // was.
            ok = std::all_of(raster, raster + count, [&](GifByteType index) {
                return index < map->ColorCount || index == gcb.TransparentColor;
            });
            if (ok) {
                out.width = d.Width;
                out.height = d.Height;
                out.pixels.resize(count);
                std::transform(raster, raster + count, out.pixels.begin(),
                               [&](GifByteType index) { return colours[index]; });
            }
        }
    }
    // Frees the raster and the colour maps too, so the pixels have to be copied out before this.
    DGifCloseFile(gif, &status);
    return ok;
}

bool decodeJpeg(const unsigned char* data, std::size_t size, Picture& out, const Rect& keep, const FrameView* frame) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpegFailed;
    error.base.output_message = jpegQuiet;
    // Declared ahead of setjmp, so that the jump back skips no destructor and the buffer is freed
    // on the failing return.
    std::vector<std::uint32_t> line;
    // Zero on the direct call; 1 when jpegFailed jumps here from any libjpeg call below.
    if (setjmp(error.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Straight into the screen's pixels (scene/picture.h) on this byte order;
    // the alpha byte comes as 0xFF.
    info.out_color_space = kRgbaInMemory ? JCS_EXT_RGBA : JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    // Clipping to the picture keeps the copies below inside line. Where keep misses the picture,
    // this is 0 by 0 and out ends up empty.
    const Rect kept = intersect(keep, {0, 0, width, height});
    out.left = kept.x;
    out.top = kept.y;
    out.width = kept.w;
    out.height = kept.h;
    out.pixels.assign(static_cast<std::size_t>(kept.w) * static_cast<std::size_t>(kept.h), 0);
    line.resize(static_cast<std::size_t>(width));
    // A picture 792 wide gives the frame 789 columns; the rest lies outside the client area.
    const int frameWidth = std::min(width, kClientWidth);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, which moves output_scanline on.
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = reinterpret_cast<JSAMPROW>(line.data());
        jpeg_read_scanlines(&info, &row, 1);
        for (std::uint32_t& p : line) p |= 0xFF000000u;
        if (frame && y < kClientHeight)
            std::copy_n(line.data(), frameWidth, frame->pixels + static_cast<std::ptrdiff_t>(y) * frame->pitch);
        if (y >= kept.y && y < kept.bottom())
            std::copy_n(line.data() + kept.x, kept.w, &out.pixels[static_cast<std::size_t>((y - kept.y) * kept.w)]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

const EmbeddedFile* file(std::string_view name, std::string& error) {
    const EmbeddedFile* f = embeddedPicture(name);
    if (!f) error = "picture " + std::string(name) + " is not in the program";
    return f;
}

// Omino with index 3 gives "Omino_3.gif", which must match the embedded name exactly.
std::string spriteFileName(const SpriteSpec& s) {
    return std::string(setName(s.set)) + "_" + std::to_string(s.index) + ".gif";
}

// Calls take(row, name, file) for the compiled-in file of each sprite row
// with a picture, in row order, while it returns true. False, with a
// message, when a file is missing or take refuses one.
template <typename Take>
bool forEachSpriteFile(std::string& error, Take take) {
    for (int row = 0; row < kSpriteCount; ++row) {
        const SpriteSpec& s = kSprites[static_cast<std::size_t>(row)];
        if (!s.hasPicture) continue;
        const std::string name = spriteFileName(s);
        const EmbeddedFile* f = file(name, error);
        // A missing file has its message from file(); a take that refuses must set error itself.
        if (!f || !take(static_cast<std::size_t>(row), name, *f)) return false;
    }
    return true;
}

}  // namespace

bool decodeSpritePictures(ScenePictures& out, std::string& error) {
    return forEachSpriteFile(error, [&](std::size_t row, const std::string& name, const EmbeddedFile& f) {
        if (decodeGif(f.data, f.size, out.sprites[row])) return true;
        error = "picture " + name + " can't be decoded";
        return false;
    });
}

bool scenePictureSizes(PictureSizes& out, std::string& error) {
    // Leaves 0 by 0 for rows without a picture, which the loop skips.
    out = {};
    out[0] = {kBackgroundWidth, kBackgroundHeight};
    return forEachSpriteFile(error, [&](std::size_t row, const std::string& name, const EmbeddedFile& f) {
        // The last size byte read below is at offset 9.
        if (f.size < 10) {
            error = "picture " + name + " is too short";
            return false;
        }
        // The screen's width and height, little-endian, after "GIF89a".
        out[row + 1] = {f.data[6] | f.data[7] << 8, f.data[8] | f.data[9] << 8};
        return true;
    });
}

bool decodeBackground(Picture& out, const Rect& keep, const FrameView* frame, std::string& error) {
    const EmbeddedFile* f = file("background.jpg", error);
    if (!f) return false;
    if (!decodeJpeg(f->data, f->size, out, keep, frame)) {
        error = "picture background.jpg can't be decoded";
        return false;
    }
    return true;
}

bool decodeScenePictures(ScenePictures& out, std::string& error) {
    // The background isn't tried after a sprite fails, so the sprite's message survives.
    return decodeSpritePictures(out, error) &&
           decodeBackground(out.background, {0, 0, kBackgroundWidth, kBackgroundHeight}, nullptr, error);
}

}  // namespace morvaine
