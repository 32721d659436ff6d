// retro_unserialize under libFuzzer: the core's own entry points, a game
// loaded once. Each input is offered as a save state. A refused one must
// leave the game exactly as it was (its own state, saved again, unchanged);
// a taken one must play on for a few frames, with the pad held, without a
// fault, and save again to itself before play. Without libFuzzer, main runs
// the committed seeds once (accepted_*, refused_*: each as its name says).
#include <libretro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/quiet_frontend.h"

namespace {

using morvaine::quiet::audio;
using morvaine::quiet::environment;
using morvaine::quiet::poll;
using morvaine::quiet::video;
std::int16_t RETRO_CALLCONV input(unsigned, unsigned, unsigned, unsigned id) {
    return id == RETRO_DEVICE_ID_JOYPAD_START || id == RETRO_DEVICE_ID_JOYPAD_RIGHT ? 1 : 0;
}

std::vector<unsigned char> save() {
    std::vector<unsigned char> state(retro_serialize_size());
    if (!retro_serialize(state.data(), state.size())) std::abort();
    return state;
}

// The game at a moment of play: a state put back before every input.
const std::vector<unsigned char>& baseline() {
    static const std::vector<unsigned char> state = [] {
        retro_set_environment(environment);
        retro_set_video_refresh(video);
        retro_set_audio_sample_batch(audio);
        retro_set_input_poll(poll);
        retro_set_input_state(input);
        retro_init();
        if (!retro_load_game(nullptr)) std::abort();
        for (int n = 0; n < 40; ++n) retro_run();
        return save();
    }();
    return state;
}

// Whether the core took the input as a state.
bool offer(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char>& before = baseline();
    if (!retro_unserialize(before.data(), before.size())) std::abort();
    if (!retro_unserialize(data, size)) {
        if (save() != before) std::abort();  // a refused state changed the game
        return false;
    }
    const std::vector<unsigned char> taken = save();
    if (taken.size() != size || std::memcmp(taken.data(), data, size) != 0) std::abort();
    for (int n = 0; n < 30; ++n) retro_run();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    offer(data, size);
    return 0;
}

#ifndef MORVAINE_LIBFUZZER
int main(int argc, char** argv) {
    int wrong = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        const std::string name = std::filesystem::path(argv[i]).filename().string();
        const bool accept = name.starts_with("accepted_");
        if (!in || (!accept && !name.starts_with("refused_")) || offer(bytes.data(), bytes.size()) != accept) {
            std::fprintf(stderr, "%s: not %s as its name says\n", argv[i], accept ? "accepted" : "refused");
            ++wrong;
        }
    }
    if (wrong != 0) return 1;
    std::printf("%d state seeds taken or refused as named\n", argc - 1);
    return 0;
}
#endif
