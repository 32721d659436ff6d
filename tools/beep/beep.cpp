// Writes the game's move sound: a short piezo-style beep, as an LCD game
// makes, in a plain 16-bit mono PCM WAV file.
//
//   morvaine-beep audio/move.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;       // samples per second
constexpr double kPitchHz = 2450;  // a piezo's bright square tone
constexpr double kLengthS = 0.12;
constexpr double kRampS = 0.004;  // fade in and out, so the edges don't click
constexpr double kLevel = 0.32;   // of full scale

void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void tag(std::vector<unsigned char>& out, const char* t) { out.insert(out.end(), t, t + 4); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.wav\n", argv[0]);
        return 2;
    }
    const int frames = static_cast<int>(kRate * kLengthS);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double phase = std::fmod(t * kPitchHz, 1.0);
        const double square = phase < 0.5 ? 1.0 : -1.0;
        const double ramp = std::fmin(1.0, std::fmin(t, kLengthS - t) / kRampS);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(square * ramp * kLevel * 32767));
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> wav;
    tag(wav, "RIFF");
    put32(wav, 36 + dataBytes);
    tag(wav, "WAVE");
    tag(wav, "fmt ");
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, kRate);
    put32(wav, kRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    tag(wav, "data");
    put32(wav, dataBytes);
    for (const std::int16_t s : samples) put16(wav, static_cast<std::uint16_t>(s));

    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(wav.data(), 1, wav.size(), f) != wav.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "morvaine-beep: can't write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
