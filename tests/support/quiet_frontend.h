// The callbacks of a libretro frontend that takes what a core hands it and
// does nothing with it: for the fuzz target and the benchmark, which drive
// a core through its entry points and look only at what those return.
#pragma once

#include <libretro.h>

#include <cstddef>
#include <cstdint>

namespace morvaine::quiet {

// Takes XRGB8888, dupes and no content; answers nothing else.
inline bool RETRO_CALLCONV environment(unsigned cmd, void* data) {
    if (cmd == RETRO_ENVIRONMENT_GET_CAN_DUPE) *static_cast<bool*>(data) = true;
    return cmd == RETRO_ENVIRONMENT_SET_PIXEL_FORMAT || cmd == RETRO_ENVIRONMENT_GET_CAN_DUPE ||
           cmd == RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME;
}
inline void RETRO_CALLCONV video(const void*, unsigned, unsigned, std::size_t) {}
inline std::size_t RETRO_CALLCONV audio(const std::int16_t*, std::size_t frames) { return frames; }
inline void RETRO_CALLCONV poll() {}

}  // namespace morvaine::quiet
