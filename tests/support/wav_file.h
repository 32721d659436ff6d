// A PCM WAV file made in memory for a test: the RIFF header, one format
// chunk and the data chunk, whose declared size may differ from what it
// holds.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace morvaine::test_support {

struct PcmFormat {
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bitsPerSample = 8;
};

inline std::vector<unsigned char> wavFile(const PcmFormat& format, const std::vector<unsigned char>& samples,
                                          std::optional<std::uint32_t> declaredDataSize = std::nullopt) {
    std::vector<unsigned char> f;
    const auto le = [&](std::uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) f.push_back(static_cast<unsigned char>(v >> (8 * b)));
    };
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<unsigned char>(t[i]));
    };
    const auto size = static_cast<std::uint32_t>(samples.size());
    const std::uint32_t frameBytes = format.channels * (format.bitsPerSample / 8u);
    tag("RIFF");
    le(36 + size, 4);
    tag("WAVE");
    tag("fmt ");
    le(16, 4);
    le(1, 2);  // PCM
    le(format.channels, 2);
    le(format.rate, 4);
    le(format.rate * frameBytes, 4);  // bytes a second
    le(frameBytes, 2);                // bytes a frame
    le(format.bitsPerSample, 2);
    tag("data");
    le(declaredDataSize.value_or(size), 4);
    f.insert(f.end(), samples.begin(), samples.end());
    return f;
}

}  // namespace morvaine::test_support
