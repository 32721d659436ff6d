// The sound compiled into the core: a core loaded from the frontend's folder
// has no game folder to look in.
#pragma once

#include <span>

#include "scene/decoding/embedded_files.h"

namespace morvaine {

// Made by the build from audio/ (cmake/embed_files.cmake).
std::span<const EmbeddedFile> embeddedSounds();

// The bytes of audio/move.wav; empty if the build left it out.
inline std::span<const unsigned char> embeddedMoveSound() {
    for (const EmbeddedFile& f : embeddedSounds())
        if (f.name == "move.wav") return {f.data, f.size};
    return {};
}

}  // namespace morvaine
