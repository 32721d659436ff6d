// The picture files compiled into the program, as their GIF and JPEG bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace morvaine {

struct EmbeddedFile {
    std::string_view name;  // file name, e.g. "Omino_3.gif", "background.jpg"
    const unsigned char* data;
    std::size_t size;
};

std::span<const EmbeddedFile> embeddedPictures();

// The compiled-in file of that name; nullptr when there is none.
inline const EmbeddedFile* embeddedPicture(std::string_view name) {
    for (const EmbeddedFile& f : embeddedPictures())
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace morvaine
