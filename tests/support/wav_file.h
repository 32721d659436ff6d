// WAV files made in memory for a test, every one written here: a RIFF WAVE
// file of the chunks given (riffWave), a format chunk whose every field may
// say what the test wants (formatChunk), and the plain file of one format
// chunk and one data chunk (wavFile), whose declared size may differ from
// what it holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvaine::test_support {

// A format chunk's fields: by default those of 8-bit mono PCM at 8 kHz,
// the block align and byte rate what channels, rate and bits make; each
// with...() gives a copy that says otherwise.
struct WavFormat {
    // NOLINTNEXTLINE(google-explicit-constructor): {channels, rate, bits} stands for a format in tables.
    WavFormat(std::uint16_t channelCount = 1, std::uint32_t framesASecond = 8000, std::uint16_t bits = 8)
        : channels(channelCount), rate(framesASecond), bitsPerSample(bits) {}
    WavFormat withTag(std::uint16_t tag) const {
        return with([&](WavFormat& f) { f.formatTag = tag; });
    }
    WavFormat withBlockAlign(std::uint16_t align) const {
        return with([&](WavFormat& f) { f.blockAlign = align; });
    }
    WavFormat withByteRate(std::uint32_t bytes) const {
        return with([&](WavFormat& f) { f.bytesPerSecond = bytes; });
    }
    // What follows the 16 common bytes: cbSize and the encoding's own fields.
    WavFormat withExtra(std::vector<unsigned char> bytes) const {
        return with([&](WavFormat& f) { f.extra = std::move(bytes); });
    }

    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bitsPerSample;
    std::uint16_t formatTag = 1;  // PCM
    std::optional<std::uint16_t> blockAlign;
    std::optional<std::uint32_t> bytesPerSecond;
    std::vector<unsigned char> extra;

private:
    template <typename Change>
    WavFormat with(Change change) const {
        WavFormat f = *this;
        change(f);
        return f;
    }
};

inline void appendLe(std::vector<unsigned char>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The format chunk's body.
inline std::vector<unsigned char> formatChunk(const WavFormat& format) {
    std::vector<unsigned char> f;
    const auto frameBytes = static_cast<std::uint16_t>(format.channels * format.bitsPerSample / 8u);
    const std::uint16_t blockAlign = format.blockAlign.value_or(frameBytes);
    appendLe(f, format.formatTag, 2);
    appendLe(f, format.channels, 2);
    appendLe(f, format.rate, 4);
    appendLe(f, format.bytesPerSecond.value_or(format.rate * blockAlign), 4);
    appendLe(f, blockAlign, 2);
    appendLe(f, format.bitsPerSample, 2);
    f.insert(f.end(), format.extra.begin(), format.extra.end());
    return f;
}

struct Chunk {
    Chunk(std::string fourCc, std::vector<unsigned char> bytes, std::optional<std::uint32_t> declared = std::nullopt)
        : tag(std::move(fourCc)), body(std::move(bytes)), declaredSize(declared) {}
    std::string tag;  // four characters
    std::vector<unsigned char> body;
    std::optional<std::uint32_t> declaredSize;  // when it differs from the body's
};

// The RIFF header and the chunks, each padded to an even length.
inline std::vector<unsigned char> riffWave(const std::vector<Chunk>& chunks) {
    std::vector<unsigned char> f{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        f.insert(f.end(), c.tag.begin(), c.tag.end());
        appendLe(f, c.declaredSize.value_or(static_cast<std::uint32_t>(c.body.size())), 4);
        f.insert(f.end(), c.body.begin(), c.body.end());
        if (c.body.size() % 2 != 0) f.push_back(0);
    }
    const auto riffSize = static_cast<std::uint32_t>(f.size() - 8);
    for (int i = 0; i < 4; ++i) f[4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(riffSize >> (8 * i));
    return f;
}

inline std::vector<unsigned char> wavFile(const WavFormat& format, const std::vector<unsigned char>& samples,
                                          std::optional<std::uint32_t> declaredDataSize = std::nullopt) {
    return riffWave({{"fmt ", formatChunk(format)}, {"data", samples, declaredDataSize}});
}

}  // namespace morvaine::test_support
