/*
 * Turns the bytes of a WAV file into 16-bit stereo samples at the core's rate and works out how
 * long the sound lasts. makeCoreSound() reads the layout, refuses what it can't convert, then
 * resamples through sampleAt(), which gathers raw bytes with le(). moveSound() does this once for
 * the compiled-in file and keeps the result, even when that is nothing.
 */
#include "host/libretro/core_sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/libretro/embedded_sound.h"
#include "host/runtime/wav_layout.h"

namespace morvaine {

namespace {

// Joins bytes lowest first, as WAV stores them: 0x34 0x12 gives 0x1234. The caller keeps the range
// inside the buffer and bytes at 4 or less.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

// One sample of the file, from -1 to 1.
double sampleAt(const std::vector<unsigned char>& file, const WavLayout& l, std::size_t at) {
    const int bytes = l.bitsPerSample / 8;
    const std::uint32_t raw = le(file, at, bytes);
    if (l.encoding == WavEncoding::Float) {
        float f = 0;
        std::memcpy(&f, &raw, sizeof f);
        // A NaN would pass through clamp, so anything not finite becomes silence.
        return std::isfinite(f) ? std::clamp(static_cast<double>(f), -1.0, 1.0) : 0.0;
    }
    // 8-bit WAV samples are unsigned with silence at 128; wider ones are signed.
    if (bytes == 1) return (static_cast<double>(raw) - 128.0) / 128.0;
    // Moves the sample's sign bit up to bit 31, so the cast below gives the right sign: 16-bit
    // 0x8000 is shifted by 16 and comes out as -1.0.
    const int shift = 32 - 8 * bytes;
    return static_cast<double>(static_cast<std::int32_t>(raw << shift)) / 2147483648.0;
}

}  // namespace

std::optional<CoreSound> makeCoreSound(std::vector<unsigned char> file) {
    // The layout every host reads: the samples cut to whole frames and to
    // the longest sound. The core plays PCM and float itself.
    const std::optional<WavLayout> l = readWavLayout(file);
    if (!l || (l->encoding != WavEncoding::Pcm && l->encoding != WavEncoding::Float) || l->bitsPerSample % 8 != 0)
        return std::nullopt;
    const std::size_t frameBytes = l->blockAlign;
    const std::size_t frames = l->dataSize / frameBytes;
    if (frames == 0) return std::nullopt;

    // Linear interpolation to the core's rate; the first two channels are
    // left and right, a mono sound plays on both.
    CoreSound sound;
    // Rounded up so that the tail is kept: 442 frames at 22050 Hz make 962.2, so 963. The 64-bit
    // product can't overflow where a 32-bit one could.
    const std::size_t out = (static_cast<std::uint64_t>(frames) * kSampleRate + l->rate - 1) / l->rate;
    sound.samples.resize(out * 2);
    // The byte distance from the left sample to the right one; 0 for mono, so both outputs read
    // the same sample.
    const std::size_t right = l->channels > 1 ? l->bitsPerSample / 8u : 0;
    for (std::size_t i = 0; i < out; ++i) {
        const double pos = static_cast<double>(i) * l->rate / kSampleRate;
        const auto a = std::min(static_cast<std::size_t>(pos), frames - 1);
        // The last frame is its own neighbour, so the tail holds its value and no read goes past
        // the data.
        const std::size_t b = std::min(a + 1, frames - 1);
        const double t = pos - static_cast<double>(a);
        for (std::size_t c = 0; c < 2; ++c) {
            const std::size_t offset = l->dataAt + c * right;
            const double v =
                sampleAt(file, *l, offset + a * frameBytes) * (1 - t) + sampleAt(file, *l, offset + b * frameBytes) * t;
            // Full scale, 1.0, becomes 32768, one more than 16 bits can hold, so the clamp must
            // come before the cast.
            sound.samples[2 * i + c] =
                static_cast<std::int16_t>(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0)));
        }
    }
    // Rounded up to a whole millisecond, so even a single frame lasts 1 ms and not 0.
    sound.lengthMs = (static_cast<std::uint64_t>(frames) * 1000 + l->rate - 1) / l->rate;
    return sound;
}

const std::optional<CoreSound>& moveSound() {
    static const std::optional<CoreSound> sound = [] {
        const std::span<const unsigned char> bytes = embeddedMoveSound();
        return makeCoreSound(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }();
    return sound;
}

}  // namespace morvaine
