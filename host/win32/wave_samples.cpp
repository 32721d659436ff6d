#include "host/win32/wave_samples.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmreg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/runtime/wav_check.h"

namespace morvaine {

namespace {

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::optional<WaveSamples> waveSamples(std::vector<unsigned char> file) {
    // After the check the format chunk comes first, and the data chunk's
    // length is cut to what the file holds.
    if (!checkWav(file)) return std::nullopt;
    WaveSamples s;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::uint32_t size = le32(&file[at + 4]);
        const unsigned char* body = &file[at + 8];
        if (std::memcmp(&file[at], "fmt ", 4) == 0) {
            // 16 bytes of plain PCM get a cbSize of 0; a longer chunk holds its own.
            s.format.assign(body, body + size);
            if (s.format.size() < sizeof(WAVEFORMATEX)) s.format.resize(sizeof(WAVEFORMATEX), 0);
        } else if (std::memcmp(&file[at], "data", 4) == 0) {
            if (s.format.empty()) return std::nullopt;
            WAVEFORMATEX f{};
            std::memcpy(&f, s.format.data(), sizeof f);
            if (f.nBlockAlign == 0 || f.nAvgBytesPerSec == 0) return std::nullopt;
            const std::uint64_t most = static_cast<std::uint64_t>(f.nAvgBytesPerSec) * kLongestSound.count();
            std::uint64_t bytes = std::min<std::uint64_t>(size, most);
            bytes -= bytes % f.nBlockAlign;
            if (bytes == 0) return std::nullopt;
            s.data.assign(body, body + bytes);
            return s;
        }
        at += 8 + size + (size & 1u);
    }
    return std::nullopt;
}

}  // namespace morvaine
