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

const EmbeddedFile* findFile(std::string_view name) {
    for (const EmbeddedFile& f : embeddedPictures())
        if (f.name == name) return &f;
    return nullptr;
}

// GIF pictures come as 8-bit surfaces with the transparent index as their
// colour key; the JPEG as 24-bit colour.
bool toPicture(SDL_Surface* surface, Picture& out) {
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return false;
    Uint32 key = 0;
    const bool keyed = SDL_GetColorKey(surface, &key) == 0;
    out.width = surface->w;
    out.height = surface->h;
    out.pixels.assign(static_cast<std::size_t>(out.width * out.height), 0);
    const auto* src8 = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < out.width; ++x) {
            bool transparent = false;
            if (keyed && surface->format->BytesPerPixel == 1) transparent = src8[y * surface->pitch + x] == key;
            out.pixels[static_cast<std::size_t>(y * out.width + x)] = transparent ? 0u : (row[x] | 0xFF000000u);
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
        if (!s.hasPicture) continue;
        const std::string name = std::string(setInfo(s.set).name) + "_" + std::to_string(s.index) + ".gif";
        if (!decode(name, out.sprites[static_cast<std::size_t>(row)], error)) return false;
    }
    return true;
}

}  // namespace morvaine
