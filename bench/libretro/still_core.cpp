// The smallest libretro core that shows a still frame of the game's size:
// the side-by-side reference for RetroArch's own cost with the game's core.
// It sends its frame once and dupes after, and silence at 48 kHz.
#include <libretro.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// The frontend's callbacks, kept by the setters below: retro_load_game calls environment and
// retro_run calls the other three, so they must be set by then.
retro_environment_t environment;
retro_video_refresh_t video;
retro_audio_sample_batch_t audio;
retro_input_poll_t inputPoll;
// One 32-bit XRGB8888 value a pixel, the format retro_load_game asks for; the top byte is not
// shown.
std::vector<std::uint32_t> frame(789 * 474, 0xFFD5D6DAu);
// One run's worth of stereo: 48000 / 60 = 800 frames of two samples each, so sound and picture
// advance together.
std::int16_t silence[2 * 800] = {};
bool sent = false;
}  // namespace

RETRO_API unsigned retro_api_version() { return RETRO_API_VERSION; }
RETRO_API void retro_set_environment(retro_environment_t cb) {
    environment = cb;
    bool yes = true;
    // Lets the frontend start the core without content, which is why retro_load_game ignores its
    // argument.
    cb(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &yes);
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) { video = cb; }
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) { audio = cb; }
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) { inputPoll = cb; }
RETRO_API void retro_set_input_state(retro_input_state_t) {}
RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}
RETRO_API void retro_init() {}
RETRO_API void retro_deinit() {}
RETRO_API void retro_get_system_info(retro_system_info* info) {
    std::memset(info, 0, sizeof *info);
    info->library_name = "Still";
    info->library_version = "1";
    info->valid_extensions = "";
}
RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
    std::memset(info, 0, sizeof *info);
    info->geometry = {789, 474, 789, 474, 789.0f / 474.0f};
    info->timing = {60.0, 48000.0};
}
RETRO_API bool retro_load_game(const retro_game_info*) {
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    // A refused format fails the load, so the pixels are never read in another layout.
    return environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format);
}
RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) { return false; }
RETRO_API void retro_unload_game() {}
RETRO_API void retro_reset() {}
RETRO_API void retro_run() {
    inputPoll();
    // A null picture asks the frontend to show the last one again. The pitch is in bytes: 789 * 4
    // = 3156.
    video(sent ? nullptr : frame.data(), 789, 474, 789 * 4);
    sent = true;
    // The count is in stereo frames, so 800 covers all 1600 samples.
    audio(silence, 800);
}
// Zero means no save states, in line with the two refusals below.
RETRO_API size_t retro_serialize_size() { return 0; }
RETRO_API bool retro_serialize(void*, size_t) { return false; }
RETRO_API bool retro_unserialize(const void*, size_t) { return false; }
RETRO_API void retro_cheat_reset() {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API unsigned retro_get_region() { return RETRO_REGION_NTSC; }
RETRO_API void* retro_get_memory_data(unsigned) { return nullptr; }
RETRO_API size_t retro_get_memory_size(unsigned) { return 0; }
