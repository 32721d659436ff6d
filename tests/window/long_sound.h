// A sound file longer than the one the game ships, made for a test: 16-bit
// mono at 22050 Hz, a square wave that never sounds like silence.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "tests/support/wav_file.h"
#include "tests/window/window_fixture.h"

namespace morvaine::window_test {

inline WavSound longSound(milliseconds length) {
    WavSound w;
    w.channels = 1;
    w.rate = 22050;
    w.bitsPerSample = 16;
    w.blockAlign = 2;
    const auto frames = static_cast<std::size_t>(length.count() * w.rate / 1000);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::int16_t v = (i / 25) % 2 ? 6000 : -6000;
        w.data.push_back(static_cast<unsigned char>(v & 0xFF));
        w.data.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    }
    w.file = test_support::wavFile({1, 22050, 16}, w.data);
    return w;
}

inline void installSound(Session& session, const WavSound& sound) {
    fs::create_directories(session.soundPath().parent_path());
    std::ofstream(session.soundPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(sound.file.data()), static_cast<std::streamsize>(sound.file.size()));
}

}  // namespace morvaine::window_test
