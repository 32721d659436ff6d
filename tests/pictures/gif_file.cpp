/*
 * Reads a GIF twice, first as raw bytes for its signature and then through giflib, and copies what
 * it finds into a plain struct that holds nothing of giflib's. pixelColour works on that copy
 * alone, turning a pixel's index into a colour of the global table. A transparent index gives no
 * colour, whatever the table holds for it.
 */
#include "gif_file.h"

#include <gif_lib.h>

#include <fstream>
#include <stdexcept>

namespace picturetest {

GifFacts readGif(const std::string& path) {
    GifFacts facts;
    {
        // A missing or short file only shortens the signature here; the giflib calls below report
        // the failure.
        std::ifstream in(path, std::ios::binary);
        char sig[6] = {};
        in.read(sig, sizeof sig);
        facts.signature.assign(sig, static_cast<std::size_t>(in.gcount()));
    }
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) throw std::runtime_error("giflib cannot open " + path);
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        throw std::runtime_error("giflib cannot read " + path);
    }
    facts.screenWidth = gif->SWidth;
    facts.screenHeight = gif->SHeight;
    facts.imageCount = gif->ImageCount;
    if (gif->SColorMap)
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType& c = gif->SColorMap->Colors[i];
            facts.globalColours.push_back({c.Red, c.Green, c.Blue});
        }
    if (gif->ImageCount > 0) {
        const SavedImage& image = gif->SavedImages[0];
        facts.left = image.ImageDesc.Left;
        facts.top = image.ImageDesc.Top;
        facts.width = image.ImageDesc.Width;
        facts.height = image.ImageDesc.Height;
        facts.interlaced = image.ImageDesc.Interlace;
        facts.localColourTable = image.ImageDesc.ColorMap != nullptr;
        for (int i = 0; i < image.ExtensionBlockCount; ++i)
            if (image.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE) ++facts.controlBlocks;
        GraphicsControlBlock gcb{};
        // Without a control block this call fails and transparent stays -1, which no pixel index
        // from 0 to 255 can equal.
        if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) facts.transparent = gcb.TransparentColor;
        const auto count = static_cast<std::size_t>(facts.width) * static_cast<std::size_t>(facts.height);
        facts.pixels.assign(image.RasterBits, image.RasterBits + count);
    }
    DGifCloseFile(gif, &error);
    return facts;
}

std::optional<Colour> pixelColour(const GifFacts& gif, int x, int y) {
    // Callers keep x below width: in a picture 40 wide, (40, 0) would give index 40, the first
    // pixel of the next row.
    const int index =
        gif.pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(gif.width) + static_cast<std::size_t>(x));
    if (index == gif.transparent) return std::nullopt;
    return gif.globalColours.at(static_cast<std::size_t>(index));
}

}  // namespace picturetest
