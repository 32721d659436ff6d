// What the Windows game gives its wave device of a sound file: the format
// with the byte rate and block align of its checked layout, and the samples,
// cut to whole frames, to what the file holds and to the longest sound the
// game plays, whatever the file's byte rate says; nothing for a file whose
// layout the game refuses.
#include "host/win32/wave_samples.h"

#include <gtest/gtest.h>

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmreg.h>

#include <cstring>
#include <optional>

#include "tests/support/wav_file.h"

namespace morvaine {
namespace {

using test_support::wavFile;
using test_support::WavFormat;

struct Case {
    const char* name;
    WavFormat format;
    std::size_t samplesHeld;                // bytes in the data chunk
    std::optional<std::uint32_t> declared;  // the data chunk's declared size, when it differs
    std::optional<std::size_t> played;      // bytes given to the device; none: nothing played
};

// clang-format off
const Case kCases[] = {
    {"ShippedKind",        {1, 22050, 8},   2646,   std::nullopt, 2646},
    {"CutToTheCap",        {1, 8000, 8},    88000,  std::nullopt, 80000},
    {"CapInWholeFrames",   {2, 11025, 16},  500000, std::nullopt, 441000},
    {"DeclaredTooLong",    {1, 8000, 8},    1000,   1u << 30,     1000},
    {"HalfAFrameLeftOut",  {2, 8000, 16},   1003,   std::nullopt, 1000},
    {"LessThanAFrame",     {2, 8000, 16},   3,      std::nullopt, std::nullopt},
    {"RateTooLow",         {1, 3999, 8},    100,    std::nullopt, std::nullopt},
    {"RateTooHigh",        {1, 384001, 8},  100,    std::nullopt, std::nullopt},
    // No channel would end the program in the wave device's converter; a byte
    // rate that lies changes nothing played; a block align that lies is refused.
    {"ZeroChannels",       WavFormat{0, 8000, 8}.withBlockAlign(1),      8000,   std::nullopt, std::nullopt},
    {"SaysItPlaysNone",    WavFormat{}.withByteRate(0xFFFFFFFF),         480000, std::nullopt, 80000},
    {"SaysItPlaysForever", WavFormat{}.withByteRate(1),                  480000, std::nullopt, 80000},
    {"BlockAlign4096",     WavFormat{}.withBlockAlign(4096),             480000, std::nullopt, std::nullopt},
};
// clang-format on

class WaveSamplesTest : public ::testing::TestWithParam<Case> {};

TEST_P(WaveSamplesTest, GivesTheDeviceWhatTheGamePlays) {
    const Case& c = GetParam();
    std::vector<unsigned char> samples(c.samplesHeld);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<unsigned char>(i * 7);
    const std::optional<WaveSamples> got = waveSamples(wavFile(c.format, samples, c.declared));
    ASSERT_EQ(got.has_value(), c.played.has_value());
    if (!got) return;
    ASSERT_EQ(got->data.size(), *c.played);
    EXPECT_TRUE(std::equal(got->data.begin(), got->data.end(), samples.begin())) << "the samples changed";
    ASSERT_GE(got->format.size(), sizeof(WAVEFORMATEX));
    WAVEFORMATEX f{};
    std::memcpy(&f, got->format.data(), sizeof f);
    EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f.nChannels, c.format.channels);
    EXPECT_EQ(f.nSamplesPerSec, c.format.rate);
    EXPECT_EQ(f.wBitsPerSample, c.format.bitsPerSample);
    EXPECT_EQ(f.nBlockAlign, c.format.channels * c.format.bitsPerSample / 8);
    EXPECT_EQ(f.nAvgBytesPerSec, c.format.rate * f.nBlockAlign);
    EXPECT_EQ(f.cbSize, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, WaveSamplesTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(WaveSamples, NotAWaveFileGivesNothing) {
    EXPECT_FALSE(waveSamples({}));
    EXPECT_FALSE(waveSamples(std::vector<unsigned char>(64, 'x')));
}

}  // namespace
}  // namespace morvaine
