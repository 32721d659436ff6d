// The libretro core's own costs, in-process, through a frontend that does
// nothing with what it is handed: the CPU time of retro_run on a frame with
// no change and on the frame with the most (the start's ClearScreen, and a
// frame after a state is put back, sent whole), an hour of game played
// through it, and the size and time of saving and putting back a state.
// Prints one figure a line: "name value".
//
//   morvaine-libretro-bench CORE [HOUR_FRAMES]
#include <libretro.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/quiet_frontend.h"

namespace {

struct Api {
    void (*setEnvironment)(retro_environment_t);
    void (*setVideo)(retro_video_refresh_t);
    void (*setAudioBatch)(retro_audio_sample_batch_t);
    void (*setInputPoll)(retro_input_poll_t);
    void (*setInputState)(retro_input_state_t);
    void (*init)();
    bool (*loadGame)(const retro_game_info*);
    void (*run)();
    std::size_t (*serializeSize)();
    bool (*serialize)(void*, std::size_t);
    bool (*unserialize)(const void*, std::size_t);
    void (*reset)();
} api;

unsigned pad = 0;

using morvaine::quiet::audio;
using morvaine::quiet::environment;
using morvaine::quiet::poll;
using morvaine::quiet::video;
std::int16_t RETRO_CALLCONV input(unsigned, unsigned, unsigned, unsigned id) { return (pad >> id) & 1u; }

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <typename F>
double timed(F f) {
    const double start = threadMs();
    f();
    return threadMs() - start;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

template <typename T>
void take(void* lib, T& f, const char* name) {
    f = reinterpret_cast<T>(dlsym(lib, name));
    if (!f) {
        std::fprintf(stderr, "no %s in the core\n", name);
        std::exit(1);
    }
}

// A player's hour: a delivery every few seconds, pressed as a pad player would.
unsigned padAt(std::uint64_t frame) {
    if (frame == 1) return 1u << RETRO_DEVICE_ID_JOYPAD_START;
    const std::uint64_t f = frame % 600;  // ten seconds a round
    if (f % 30 != 0) return 0;
    return f < 300 ? 1u << RETRO_DEVICE_ID_JOYPAD_RIGHT : 1u << RETRO_DEVICE_ID_JOYPAD_LEFT;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::uint64_t hourFrames = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 216000;
    void* lib = dlopen(argv[1], RTLD_NOW);
    if (!lib) return 1;
    take(lib, api.setEnvironment, "retro_set_environment");
    take(lib, api.setVideo, "retro_set_video_refresh");
    take(lib, api.setAudioBatch, "retro_set_audio_sample_batch");
    take(lib, api.setInputPoll, "retro_set_input_poll");
    take(lib, api.setInputState, "retro_set_input_state");
    take(lib, api.init, "retro_init");
    take(lib, api.loadGame, "retro_load_game");
    take(lib, api.run, "retro_run");
    take(lib, api.serializeSize, "retro_serialize_size");
    take(lib, api.serialize, "retro_serialize");
    take(lib, api.unserialize, "retro_unserialize");
    take(lib, api.reset, "retro_reset");
    api.setEnvironment(environment);
    api.setVideo(video);
    api.setAudioBatch(audio);
    api.setInputPoll(poll);
    api.setInputState(input);
    api.init();
    if (!api.loadGame(nullptr)) return 1;

    // Frames with no change: the power-on display.
    api.run();
    std::vector<double> still;
    still.reserve(20000);
    for (int n = 0; n < 20000; ++n) still.push_back(timed([] { api.run(); }));
    // The start: the frame at the sound's end, when ClearScreen hides
    // everything but the starting picture.
    const std::size_t size = api.serializeSize();
    std::vector<unsigned char> atPowerOn(size), state(size);
    api.serialize(atPowerOn.data(), size);
    std::vector<double> clear, whole, saves, loads;
    for (int round = 0; round < 300; ++round) {
        api.unserialize(atPowerOn.data(), size);
        api.run();
        pad = 1u << RETRO_DEVICE_ID_JOYPAD_START;
        api.run();
        pad = 0;
        double most = 0;
        for (int n = 0; n < 10; ++n) most = std::max(most, timed([] { api.run(); }));
        clear.push_back(most);
        saves.push_back(timed([&] { api.serialize(state.data(), size); }));
        // Put back: the state, then its frame, sent whole.
        loads.push_back(timed([&] { api.unserialize(atPowerOn.data(), size); }));
        whole.push_back(timed([] { api.run(); }));
        api.unserialize(state.data(), size);
    }
    // A full redraw: the power-on display painted afresh by retro_reset and
    // sent whole by the next frame.
    std::vector<double> full;
    full.reserve(300);
    for (int n = 0; n < 300; ++n)
        full.push_back(timed([] {
            api.reset();
            api.run();
        }));
    std::printf("libretro_frame_full_p50_ms %.4f\n", percentile(full, 0.5));
    std::printf("libretro_frame_full_p99_ms %.4f\n", percentile(full, 0.99));
    std::printf("libretro_frame_still_p50_ms %.5f\n", percentile(still, 0.5));
    std::printf("libretro_frame_still_p99_ms %.5f\n", percentile(still, 0.99));
    std::printf("libretro_frame_clear_p50_ms %.4f\n", percentile(clear, 0.5));
    std::printf("libretro_frame_clear_p99_ms %.4f\n", percentile(clear, 0.99));
    std::printf("libretro_frame_after_load_p50_ms %.4f\n", percentile(whole, 0.5));
    std::printf("libretro_frame_after_load_p99_ms %.4f\n", percentile(whole, 0.99));
    std::printf("libretro_state_bytes %zu\n", size);
    std::printf("libretro_save_p50_ms %.5f\n", percentile(saves, 0.5));
    std::printf("libretro_load_p50_ms %.5f\n", percentile(loads, 0.5));

    // An hour of game from the power-on display.
    api.unserialize(atPowerOn.data(), size);
    const double hour = timed([&] {
        for (std::uint64_t n = 0; n < hourFrames; ++n) {
            pad = padAt(n);
            api.run();
        }
    });
    std::printf("libretro_hour_frames %llu\n", static_cast<unsigned long long>(hourFrames));
    std::printf("libretro_hour_cpu_s %.3f\n", hour / 1e3);
    return 0;
}
