// Runs the fuzz target once over each file named on the command line (the
// committed seeds), in a build without libFuzzer: a crash in one fails the
// test, and each seed must be accepted or refused as its name says
// (accepted_*: its layout read and the desktop decodes it; refused_*: its
// layout refused), so that the seeds keep testing both sides of the
// reader's checks.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/runtime/wav_layout.h"
#include "host/sdl/sound_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    int wrong = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "can't read %s\n", argv[i]);
            return 1;
        }
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        const std::string name = std::filesystem::path(argv[i]).filename().string();
        const bool accept = name.starts_with("accepted_");
        if (!accept && !name.starts_with("refused_")) {
            std::fprintf(stderr, "%s: a seed's name starts with accepted_ or refused_\n", argv[i]);
            ++wrong;
        } else if (morvaine::readWavLayout(bytes).has_value() != accept ||
                   morvaine::decodeSound(bytes).has_value() != accept) {
            std::fprintf(stderr, "%s: %s, but its name says otherwise\n", argv[i], accept ? "refused" : "accepted");
            ++wrong;
        }
    }
    if (wrong != 0) {
        std::fprintf(stderr, "%d of %d seeds not decoded as their names say\n", wrong, argc - 1);
        return 1;
    }
    std::printf("%d seeds decoded, each accepted or refused as its name says\n", argc - 1);
    return 0;
}
