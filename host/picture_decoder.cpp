/*
 * Decodes the pictures built into the program into 0xAARRGGBB pixels for the scene: the background
 * from a JPEG, the sprites from GIFs. For each picture decode() finds the file by name, lets
 * SDL_image make a surface of it and has toPicture() copy the pixels out. The first failure stops
 * the work with a message in error, and out may then be partly filled.
 */
#include "host/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "scene/embedded_files.h"

namespace morvaine {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The result points into the embedded list and is not the caller's to free.
const EmbeddedFile* findFile(std::string_view name) {
    for (const EmbeddedFile& f : embeddedPictures())
        if (f.name == name) return &f;
    return nullptr;
}

// GIF pictures come as 8-bit surfaces with the transparent index as their
// colour key; the JPEG as 24-bit colour. Read in place, without a converted
// copy, to keep the start-up's memory low.
bool toPicture(const SDL_Surface* surface, Picture& out) {
    const SDL_PixelFormat* format = surface->format;
    if (format->BytesPerPixel != 1 && format->BytesPerPixel != 3 && format->BytesPerPixel != 4) return false;
    if (format->BytesPerPixel == 1 && !format->palette) return false;
    Uint32 key = 0;
    // SDL gives a negative result when there is no colour key; that means a picture without
    // transparent pixels, not a failure.
    const bool keyed = SDL_GetColorKey(const_cast<SDL_Surface*>(surface), &key) == 0;
    out.width = surface->w;
    out.height = surface->h;
    // Zero is fully transparent, and pixels skipped below keep it.
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        // pitch is the row's length in bytes and can exceed the pixels' own: 5 pixels of 3 bytes
        // take 15, often padded to 16.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < out.width; ++x) {
            const Uint8* p = row + x * format->BytesPerPixel;
            Uint32 value = 0;
            // Builds the value as the format's masks expect it: on a little-endian machine the
            // bytes 10 20 30 (hex) give 0x302010.
            if (format->BytesPerPixel == 1) value = p[0];
            else if (format->BytesPerPixel == 3) value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? Uint32(p[0] | p[1] << 8 | p[2] << 16) : Uint32(p[2] | p[1] << 8 | p[0] << 16);
            else SDL_memcpy(&value, p, 4);
            // Compares the raw value, so another palette index of the same colour stays opaque.
            if (keyed && value == key) continue;
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, format, &r, &g, &b);
            out.pixels[static_cast<std::size_t>(y * out.width + x)] = 0xFF000000u | Uint32(r) << 16 | Uint32(g) << 8 | b;
        }
    }
    return true;
}

bool decode(std::string_view name, Picture& out, std::string& error) {
    const EmbeddedFile* file = findFile(name);
    if (!file) {
        error = "picture " + std::string(name) + " is not in the program";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(file->data, static_cast<int>(file->size));
    SurfacePtr surface(name.ends_with(".jpg") ? IMG_LoadJPG_RW(rw) : IMG_LoadGIF_RW(rw));
    // These loaders leave the stream open, so it is closed here, whether or not a surface came
    // back.
    SDL_RWclose(rw);
    if (!surface || !toPicture(surface.get(), out)) {
        error = "picture " + std::string(name) + " can't be decoded: " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace

bool decodeScenePictures(ScenePictures& out, std::string& error) {
    if (!decode("background.jpg", out.background, error)) return false;
    for (int row = 0; row < kSpriteCount; ++row) {
        const SpriteSpec& s = kSprites[static_cast<std::size_t>(row)];
        // The row's entry in out.sprites is left as it was.
        if (!s.hasPicture) continue;
        // A set named "x" with index 3 gives "x_3.gif"; the embedded names must follow this form
        // exactly.
        const std::string name = std::string(setInfo(s.set).name) + "_" + std::to_string(s.index) + ".gif";
        if (!decode(name, out.sprites[static_cast<std::size_t>(row)], error)) return false;
    }
    return true;
}

}  // namespace morvaine
