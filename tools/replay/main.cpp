// morvaine-replay: runs a script of timed key-downs through the game on the
// virtual clock and prints every change of a sprite's visible flag.
//
//   morvaine-replay SCRIPT [--until MS] [--sound-ms MS] [--frame MS:FILE.png]...
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "replay.h"
#include "scene/decoding/picture_decoder.h"

namespace {

bool writePng(const std::string& path, const std::vector<std::uint32_t>& frame) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, morvaine::kClientWidth, morvaine::kClientHeight, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(morvaine::kClientWidth * 3);
        for (int y = 0; y < morvaine::kClientHeight; ++y) {
            for (int x = 0; x < morvaine::kClientWidth; ++x) {
                const std::uint32_t p = frame[static_cast<std::size_t>(y * morvaine::kClientWidth + x)];
                row[static_cast<std::size_t>(x * 3)] = static_cast<png_byte>(p >> 16);
                row[static_cast<std::size_t>(x * 3 + 1)] = static_cast<png_byte>(p >> 8);
                row[static_cast<std::size_t>(x * 3 + 2)] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 && ok;
}

int usage() {
    std::fprintf(stderr, "usage: morvaine-replay SCRIPT [--until MS] [--sound-ms MS] [--frame MS:FILE.png]...\n");
    return 2;
}

bool parseMs(const char* text, std::uint64_t& ms) {
    char* end = nullptr;
    ms = std::strtoull(text, &end, 10);
    return end != text && (*end == '\0' || *end == ':');
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    morvaine::ReplayOptions options;
    std::multimap<std::uint64_t, std::string> frameFiles;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        std::uint64_t ms = 0;
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--until" && parseMs(value, ms)) {
            options.until = ms;
        } else if (arg == "--sound-ms" && parseMs(value, ms)) {
            options.soundMs = ms;
        } else if (arg == "--frame" && parseMs(value, ms) && std::strchr(value, ':')) {
            options.frameTimes.push_back(ms);
            frameFiles.emplace(ms, std::strchr(value, ':') + 1);
        } else {
            return usage();
        }
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::fprintf(stderr, "morvaine-replay: can't read %s\n", argv[1]);
        return 1;
    }
    std::string error;
    const auto events = morvaine::parseScript(script, error);
    if (!events) {
        std::fprintf(stderr, "morvaine-replay: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    auto pictures = std::make_unique<morvaine::ScenePictures>();
    if (!morvaine::decodeScenePictures(*pictures, error)) {
        std::fprintf(stderr, "morvaine-replay: %s\n", error.c_str());
        return 1;
    }
    bool written = true;
    morvaine::replay(*events, options, *pictures, std::cout,
                     [&](std::uint64_t ms, const std::vector<std::uint32_t>& frame) {
                         const auto [first, last] = frameFiles.equal_range(ms);
                         for (auto it = first; it != last; ++it)
                             if (!writePng(it->second, frame)) {
                                 std::fprintf(stderr, "morvaine-replay: can't write %s\n", it->second.c_str());
                                 written = false;
                             }
                     });
    return written ? 0 : 1;
}
