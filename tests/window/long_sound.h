// A sound file longer than the one the game ships, made for a test: 16-bit
// mono at 22050 Hz, a square wave that never sounds like silence.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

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
    const auto le = [&](std::uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) w.file.push_back(static_cast<unsigned char>(v >> (8 * b)));
    };
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) w.file.push_back(static_cast<unsigned char>(t[i]));
    };
    const auto size = static_cast<std::uint32_t>(w.data.size());
    tag("RIFF");
    le(36 + size, 4);
    tag("WAVE");
    tag("fmt ");
    le(16, 4);
    le(1, 2);  // PCM
    le(1, 2);
    le(22050, 4);
    le(22050 * 2, 4);
    le(2, 2);
    le(16, 2);
    tag("data");
    le(size, 4);
    w.file.insert(w.file.end(), w.data.begin(), w.data.end());
    return w;
}

inline void installSound(Session& session, const WavSound& sound) {
    fs::create_directories(session.soundPath().parent_path());
    std::ofstream(session.soundPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(sound.file.data()), static_cast<std::streamsize>(sound.file.size()));
}

}  // namespace morvaine::window_test
