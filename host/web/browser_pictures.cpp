/*
 * Gives out the embedded files by number and takes their decoded pixels back into the scene's
 * pictures. bufferFor finds the picture that a file's name belongs to, sizes it and returns its
 * pixel storage for the caller to fill; finish comes last, since it checks that the pictures are
 * there and rewrites their pixels.
 */
#include "host/web/browser_pictures.h"

#include <string_view>

#include "scene/decoding/embedded_files.h"

namespace morvaine {

namespace {

// Has to give exactly the embedded file's name, because pictureFor compares the two as strings.
std::string spriteFileName(int row) {
    const SpriteSpec& s = kSprites[static_cast<std::size_t>(row)];
    return std::string(setName(s.set)) + "_" + std::to_string(s.index) + ".gif";
}

}  // namespace

std::size_t BrowserPictures::fileCount() { return embeddedPictures().size(); }
// The number isn't checked here, so callers must keep it below fileCount().
const unsigned char* BrowserPictures::fileData(std::size_t file) { return embeddedPictures()[file].data; }
std::size_t BrowserPictures::fileSize(std::size_t file) { return embeddedPictures()[file].size; }
const char* BrowserPictures::fileType(std::size_t file) {
    return embeddedPictures()[file].name.ends_with(".jpg") ? "image/jpeg" : "image/gif";
}

Picture* BrowserPictures::pictureFor(std::size_t file) {
    const std::string_view name = embeddedPictures()[file].name;
    if (name == "background.jpg") return &out_.background;
    // Rows without a picture are passed over, and the first row whose name matches is taken.
    for (int row = 0; row < kSpriteCount; ++row)
        if (kSprites[static_cast<std::size_t>(row)].hasPicture && spriteFileName(row) == name)
            return &out_.sprites[static_cast<std::size_t>(row)];
    return nullptr;
}

std::uint32_t* BrowserPictures::bufferFor(std::size_t file, int width, int height) {
    // The limits also bound the memory: 4096 x 4096 pixels of 4 bytes are 64 MiB.
    if (file >= fileCount() || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
    Picture* p = pictureFor(file);
    if (!p) return nullptr;
    p->width = width;
    p->height = height;
    // Asking again for the same file clears its pixels and may move them, so a pointer from an
    // earlier call must not be used afterwards.
    p->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return p->pixels.data();
}

// Stops at the first missing picture, when those before it are already normalised.
bool BrowserPictures::finish(std::string& error) {
    const auto normalise = [](Picture& p) {
        // Alpha is the top byte on either byte order; a GIF is either clear
        // or opaque.
        for (std::uint32_t& px : p.pixels) px = opaque(px) ? (px | 0xFF000000u) : 0u;
    };
    if (out_.background.empty()) {
        error = "picture background.jpg was not decoded";
        return false;
    }
    normalise(out_.background);
    for (int row = 0; row < kSpriteCount; ++row) {
        if (!kSprites[static_cast<std::size_t>(row)].hasPicture) continue;
        Picture& p = out_.sprites[static_cast<std::size_t>(row)];
        if (p.empty()) {
            error = "picture " + spriteFileName(row) + " was not decoded";
            return false;
        }
        normalise(p);
    }
    return true;
}

}  // namespace morvaine
