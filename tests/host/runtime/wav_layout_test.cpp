// The one reading of a WAV's layout that every host plays from: a table of
// good and bad headers, each read as it says or refused; the length played
// from the checked layout whatever the file's byte rate says; and the WAVE
// file made of what may be played, read back to the same layout.
#include "host/runtime/wav_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/wav_file.h"

namespace morvaine {
namespace {

using test_support::Chunk;
using test_support::formatChunk;
using test_support::riffWave;
using test_support::wavFile;
using test_support::WavFormat;

// The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256 is
// 1792 + 1, which is 1 once cut to a byte. Samples read from a shifted start therefore don't
// match.
unsigned char sampleByte(std::size_t i) { return static_cast<unsigned char>(i * 7 + i / 251); }

// A shorter run is the beginning of a longer one, so what is kept after a cut can be checked with
// sampleByte alone, whatever length the file was made with.
std::vector<unsigned char> samples(std::size_t n) {
    std::vector<unsigned char> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = sampleByte(i);
    return s;
}

// Sets just these three fields; the tag, block align and byte rate are left to WavFormat unless a
// case overrides them.
WavFormat pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) { return {channels, rate, bits}; }

// No blockAlign leaves the one WavFormat gives, while 0 is a real value to write, as the
// BlockAlignZero case needs. ADPCM cases pass their block size here, and the refused cases a wrong
// one.
WavFormat encoded(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                  std::optional<std::uint16_t> blockAlign = std::nullopt, std::vector<unsigned char> extra = {}) {
    WavFormat f = WavFormat{channels, rate, bits}.withTag(tag).withExtra(std::move(extra));
    return blockAlign ? f.withBlockAlign(*blockAlign) : f;
}

// cbSize and wSamplesPerBlock.
std::vector<unsigned char> imaFields(std::uint16_t samplesPerBlock) {
    // cbSize doesn't count itself, so it is 2 for the one field after it. A mono block of 256
    // bytes holds 505 samples: one in its 4-byte header and two in each of the other 252 bytes.
    std::vector<unsigned char> e;
    test_support::appendLe(e, 2, 2);
    test_support::appendLe(e, samplesPerBlock, 2);
    return e;
}

// cbSize, wSamplesPerBlock, wNumCoef and the coefficient pairs, the seven
// standard ones first.
std::vector<unsigned char> msAdpcmFields(std::uint16_t samplesPerBlock, std::uint16_t pairs = 7,
                                         std::optional<std::uint16_t> cbSize = std::nullopt) {
    const std::int16_t standard[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
    std::vector<unsigned char> e;
    // The size is 2 bytes for the samples a block, 2 for the number of pairs and 4 for each pair,
    // so 32 for seven. A cbSize passed in replaces just this number: the bytes that follow stay
    // the same, so the header contradicts itself.
    test_support::appendLe(e, cbSize.value_or(static_cast<std::uint16_t>(4 + 4 * pairs)), 2);
    test_support::appendLe(e, samplesPerBlock, 2);
    test_support::appendLe(e, pairs, 2);
    // Two values a pair; pairs past the seventh are filled with zeros. The cast keeps the two's
    // complement bits of negative coefficients, so -256 is written as 0xFF00.
    for (std::size_t i = 0; i < 2u * pairs; ++i)
        test_support::appendLe(e, static_cast<std::uint16_t>(i < 14 ? standard[i] : 0), 2);
    return e;
}

// cbSize 22, the valid bits (or samples a block), the channel mask and the
// subformat GUID of the tag.
std::vector<unsigned char> extensibleFields(std::uint16_t tag, std::uint16_t validBits, std::uint16_t cbSize = 22,
                                            unsigned char guidByte = 0x71) {
    // The 22 bytes after cbSize are 2 of valid bits, 4 of channel mask and 16 of GUID. A smaller
    // cbSize changes the number written, not the bytes that follow it.
    std::vector<unsigned char> e;
    test_support::appendLe(e, cbSize, 2);
    test_support::appendLe(e, validBits, 2);
    test_support::appendLe(e, 4, 4);  // front centre
    // The tag fills the first two bytes of the GUID and the 14 bytes below complete it. Another
    // guidByte leaves the tag readable but makes the GUID a different one, so a reader that looks
    // at the tag alone would accept it wrongly.
    test_support::appendLe(e, tag, 2);
    const unsigned char tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, guidByte};
    e.insert(e.end(), tail, tail + 14);
    return e;
}

// What readWavLayout must give for an accepted file. dataSize is in bytes, after the cuts to what
// the file holds, to whole blocks and to the longest sound; durationMs is the length of those
// bytes, rounded down.
struct Read {
    WavEncoding encoding;
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bitsPerSample;
    std::uint16_t blockAlign;
    std::uint32_t framesPerBlock;
    std::size_t dataSize;
    long long durationMs;
};

// The name also becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
struct Case {
    std::string name;
    std::vector<unsigned char> file;
    std::optional<Read> read;  // none: refused
};

std::vector<Case> cases() {
    using E = WavEncoding;
    // One second of 8 kHz mono at 8 bits. Other formats use the same bytes for a different length:
    // in 16-bit mono at 16 kHz they last 250 ms.
    const std::vector<unsigned char> second = samples(8000);
    const WavFormat mono8k = pcm(1, 8000, 8);
    // At this byte rate 480000 bytes would seem to last about a tenth of a millisecond, so a limit
    // worked out from it would let all sixty seconds through.
    const WavFormat lyingRate = mono8k.withByteRate(0xFFFFFFFF);
    const WavFormat zeroRate = mono8k.withByteRate(0);
    // Expected lengths follow from whole blocks: 512 bytes of IMA ADPCM are two blocks of 505
    // frames, and 1010 / 22050 s is 45 ms. Where a format is refused for one field, the others are
    // mostly kept valid, so that the refusal comes from that field. Limits are tried from both
    // sides: 505 samples in a 256-byte IMA block are read and 506 refused, as are 500 and 501 for
    // MS ADPCM, and the rates 4000 and 3999.
    std::vector<Case> c = {
        // Read as they say.
        {"Pcm8Mono8k", wavFile(mono8k, second), Read{E::Pcm, 1, 8000, 8, 1, 1, 8000, 1000}},
        {"Pcm16Stereo22k", wavFile(pcm(2, 22050, 16), samples(22050)), Read{E::Pcm, 2, 22050, 16, 4, 1, 22048, 249}},
        {"Pcm24Mono48k", wavFile(pcm(1, 48000, 24), samples(14400)), Read{E::Pcm, 1, 48000, 24, 3, 1, 14400, 100}},
        {"Pcm32Mono", wavFile(pcm(1, 8000, 32), samples(8000)), Read{E::Pcm, 1, 8000, 32, 4, 1, 8000, 250}},
        {"Float32", wavFile(encoded(3, 1, 44100, 32), samples(4000)), Read{E::Float, 1, 44100, 32, 4, 1, 4000, 22}},
        {"ALaw", wavFile(encoded(6, 1, 8000, 8), second), Read{E::ALaw, 1, 8000, 8, 1, 1, 8000, 1000}},
        {"MuLawStereo", wavFile(encoded(7, 2, 8000, 8), second), Read{E::MuLaw, 2, 8000, 8, 2, 1, 8000, 500}},
        {"ExtensiblePcm16", wavFile(encoded(0xFFFE, 1, 16000, 16, std::nullopt, extensibleFields(1, 16)), second),
         Read{E::Pcm, 1, 16000, 16, 2, 1, 8000, 250}},
        {"ImaAdpcm", wavFile(encoded(0x11, 1, 22050, 4, 256, imaFields(505)), samples(512)),
         Read{E::ImaAdpcm, 1, 22050, 4, 256, 505, 512, 45}},
        // Without wSamplesPerBlock its blocks are full.
        {"ImaAdpcmWithoutSamplesPerBlock", wavFile(encoded(0x11, 2, 22050, 4, 512), samples(1024)),
         Read{E::ImaAdpcm, 2, 22050, 4, 512, 505, 1024, 45}},
        {"ExtensibleImaAdpcm", wavFile(encoded(0xFFFE, 1, 22050, 4, 256, extensibleFields(0x11, 505)), samples(256)),
         Read{E::ImaAdpcm, 1, 22050, 4, 256, 505, 256, 22}},
        {"MsAdpcm", wavFile(encoded(2, 1, 11025, 4, 256, msAdpcmFields(500)), samples(768)),
         Read{E::MsAdpcm, 1, 11025, 4, 256, 500, 768, 136}},
        {"MsAdpcmWithoutSamplesPerBlock", wavFile(encoded(2, 2, 11025, 4, 512, msAdpcmFields(0)), samples(512)),
         Read{E::MsAdpcm, 2, 11025, 4, 512, 500, 512, 45}},
        {"ChunksBeforeTheFormat",
         riffWave({{"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"fact", {1, 0, 0, 0}}, {"fmt ", formatChunk(mono8k)},
                   {"data", second}}),
         Read{E::Pcm, 1, 8000, 8, 1, 1, 8000, 1000}},
        // SDL reads the first format chunk, and so does every host.
        {"ASecondFormatChunkIsNotRead",
         riffWave({{"fmt ", formatChunk(mono8k)}, {"fmt ", formatChunk(pcm(1, 3999, 8))}, {"data", second}}),
         Read{E::Pcm, 1, 8000, 8, 1, 1, 8000, 1000}},
        {"RateAtTheBottom", wavFile(pcm(1, 4000, 8), samples(4000)), Read{E::Pcm, 1, 4000, 8, 1, 1, 4000, 1000}},
        {"RateAtTheTop", wavFile(pcm(1, 384000, 8), samples(3840)), Read{E::Pcm, 1, 384000, 8, 1, 1, 3840, 10}},
        // The bytes to play: what the file holds, whole blocks, ten seconds.
        {"DeclaredLongerThanHeld", wavFile(mono8k, samples(1000), 0xFFFFFFF0u), Read{E::Pcm, 1, 8000, 8, 1, 1, 1000, 125}},
        {"DeclaredShorterThanHeld", wavFile(mono8k, samples(1000), 500u), Read{E::Pcm, 1, 8000, 8, 1, 1, 500, 62}},
        {"HalfAFrameLeftOut", wavFile(pcm(2, 8000, 16), samples(1003)), Read{E::Pcm, 2, 8000, 16, 4, 1, 1000, 31}},
        {"PartOfAnAdpcmBlockLeftOut", wavFile(encoded(0x11, 1, 22050, 4, 256, imaFields(505)), samples(700)),
         Read{E::ImaAdpcm, 1, 22050, 4, 256, 505, 512, 45}},
        {"ElevenSecondsPlayTen", wavFile(mono8k, samples(88000)), Read{E::Pcm, 1, 8000, 8, 1, 1, 80000, 10000}},
        {"TenSecondsInWholeFrames", wavFile(pcm(2, 11025, 16), samples(500000)),
         Read{E::Pcm, 2, 11025, 16, 4, 1, 441000, 10000}},
        // 436 blocks of 505 frames: 9.985 s; one more would pass ten seconds.
        {"TenSecondsInWholeAdpcmBlocks", wavFile(encoded(0x11, 1, 22050, 4, 256, imaFields(505)), samples(256 * 500)),
         Read{E::ImaAdpcm, 1, 22050, 4, 256, 505, 256 * 436, 9985}},
        // The byte rate the file gives is never used.
        {"SixtySecondsThatSayTheyPlayNone", wavFile(lyingRate, samples(480000)),
         Read{E::Pcm, 1, 8000, 8, 1, 1, 80000, 10000}},
        {"AByteRateOfZero", wavFile(zeroRate, second), Read{E::Pcm, 1, 8000, 8, 1, 1, 8000, 1000}},

        // Refused: not a WAVE file.
        {"Empty", {}, std::nullopt},
        {"Text", {'T', 'h', 'i', 's', ' ', 'i', 's', ' ', 'n', 'o', 't', ' ', 'a', ' ', 'W', 'A', 'V'}, std::nullopt},
        {"RiffButNotWave", [&] {
             // The byte at 8 is the first of the form type, so `WAVE` becomes `AAVE` while the
             // RIFF tag and the chunks stay valid.
             std::vector<unsigned char> f = wavFile(mono8k, second);
             f[8] = 'A';
             return f;
         }(), std::nullopt},
        {"JustTheRiffHeader", riffWave({}), std::nullopt},
        // Refused: its chunks.
        {"NoDataChunk", riffWave({{"fmt ", formatChunk(mono8k)}}), std::nullopt},
        {"DataBeforeFormat", riffWave({{"data", second}, {"fmt ", formatChunk(mono8k)}}), std::nullopt},
        {"ShortFormatChunk", riffWave({{"fmt ", std::vector<unsigned char>(8, 1)}, {"data", second}}), std::nullopt},
        {"AChunkPastTheEndBeforeTheData",
         riffWave({{"LIST", {1, 2}, 0x7FFFFFF0u}, {"fmt ", formatChunk(mono8k)}, {"data", second}}), std::nullopt},
        {"FormatChunkCutShortByTheFile", riffWave({{"fmt ", std::vector<unsigned char>(12, 1), 16u}}), std::nullopt},
        // Refused: a layout that can't be played as it says.
        {"ZeroChannels", wavFile(encoded(1, 0, 8000, 8, 1), second), std::nullopt},
        {"256Channels", wavFile(pcm(256, 8000, 8), samples(256 * 10)), std::nullopt},
        {"ZeroBits", wavFile(encoded(1, 1, 8000, 0, 1), second), std::nullopt},
        {"Pcm12Bits", wavFile(encoded(1, 1, 8000, 12, 2), second), std::nullopt},
        {"Float64", wavFile(encoded(3, 1, 8000, 64), second), std::nullopt},
        {"ALaw16Bits", wavFile(encoded(6, 1, 8000, 16), second), std::nullopt},
        {"ImaAdpcm3Bits", wavFile(encoded(0x11, 1, 22050, 3, 256, imaFields(505)), samples(512)), std::nullopt},
        {"BlockAlign4096", wavFile(encoded(1, 1, 8000, 8, 4096), samples(480000)), std::nullopt},
        {"BlockAlignZero", wavFile(encoded(1, 1, 8000, 8, 0), second), std::nullopt},
        {"BlockAlignHalfAFrame", wavFile(encoded(1, 1, 8000, 16, 1), second), std::nullopt},
        {"BlockAlignOfMonoInStereo", wavFile(encoded(1, 2, 8000, 16, 2), second), std::nullopt},
        {"FloatBlockAlignWrong", wavFile(encoded(3, 1, 8000, 32, 8), second), std::nullopt},
        {"MuLawBlockAlignWrong", wavFile(encoded(7, 1, 8000, 8, 2), second), std::nullopt},
        {"ImaBlockNotInWords", wavFile(encoded(0x11, 1, 22050, 4, 258, imaFields(0)), samples(516)), std::nullopt},
        {"ImaBlockSmallerThanItsHeader", wavFile(encoded(0x11, 2, 22050, 4, 4, imaFields(1)), samples(512)),
         std::nullopt},
        {"ImaMoreSamplesThanTheBlockHolds", wavFile(encoded(0x11, 1, 22050, 4, 256, imaFields(506)), samples(512)),
         std::nullopt},
        {"MsAdpcmThreeChannels", wavFile(encoded(2, 3, 11025, 4, 768, msAdpcmFields(0)), samples(768)), std::nullopt},
        {"MsAdpcmSixCoefficients", wavFile(encoded(2, 1, 11025, 4, 256, msAdpcmFields(500, 6)), samples(768)),
         std::nullopt},
        {"MsAdpcmCoefficientsNotInTheChunk",
         wavFile(encoded(2, 1, 11025, 4, 256, {32, 0, 0xF4, 0x01, 7, 0}), samples(768)), std::nullopt},
        {"MsAdpcmCbSizeShort", wavFile(encoded(2, 1, 11025, 4, 256, msAdpcmFields(500, 7, 30)), samples(768)),
         std::nullopt},
        {"MsAdpcmMoreSamplesThanTheBlockHolds",
         wavFile(encoded(2, 1, 11025, 4, 256, msAdpcmFields(501)), samples(768)), std::nullopt},
        {"MsAdpcmOneSampleABlock", wavFile(encoded(2, 1, 11025, 4, 256, msAdpcmFields(1)), samples(768)),
         std::nullopt},
        {"MsAdpcmBlockSmallerThanItsHeader", wavFile(encoded(2, 1, 11025, 4, 6, msAdpcmFields(0)), samples(768)),
         std::nullopt},
        {"Rate1Hz", wavFile(pcm(1, 1, 8), samples(4000)), std::nullopt},
        {"Rate3999Hz", wavFile(pcm(1, 3999, 8), samples(4000)), std::nullopt},
        {"Rate384001Hz", wavFile(pcm(1, 384001, 8), samples(4000)), std::nullopt},
        {"Rate4GHz", wavFile(pcm(1, 0xFFFFFFFF, 8), samples(4000)), std::nullopt},
        // Refused: an encoding the game doesn't play.
        {"Mp3", wavFile(encoded(0x55, 1, 22050, 0, 1), second), std::nullopt},
        {"Gsm", wavFile(encoded(0x31, 1, 8000, 0, 65), second), std::nullopt},
        {"ExtensibleMp3", wavFile(encoded(0xFFFE, 1, 8000, 8, 1, extensibleFields(0x55, 8)), second), std::nullopt},
        {"ExtensibleMsAdpcm", wavFile(encoded(0xFFFE, 1, 11025, 4, 256, extensibleFields(2, 500)), samples(512)),
         std::nullopt},
        {"ExtensibleWithAShortCbSize", wavFile(encoded(0xFFFE, 1, 8000, 8, 1, extensibleFields(1, 8, 20)), second),
         std::nullopt},
        {"ExtensibleWithAnotherGuid", wavFile(encoded(0xFFFE, 1, 8000, 8, 1, extensibleFields(1, 8, 22, 0x72)), second),
         std::nullopt},
        {"ExtensibleCutShort", wavFile(encoded(0xFFFE, 1, 8000, 8, 1, {22, 0, 8, 0}), second), std::nullopt},
        // Refused: not a whole block to play.
        {"NoSamples", wavFile(mono8k, {}), std::nullopt},
        {"LessThanAFrame", wavFile(pcm(2, 8000, 16), samples(3)), std::nullopt},
        {"LessThanAnAdpcmBlock", wavFile(encoded(0x11, 1, 22050, 4, 256, imaFields(505)), samples(255)), std::nullopt},
        // 131057 frames a block at 4 kHz: one block is over 32 s.
        {"ABlockLongerThanTheLongestSound", wavFile(encoded(0x11, 1, 4000, 4, 65532), samples(65532)), std::nullopt},
    };
    return c;
}

// GoogleTest finds this through the namespace of Case, so it has to stay beside the type. Without
// it a failure would print the raw bytes of the struct instead of the case's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own: both parameterised tests below take their whole input from the case,
// once for each row of the table.
class WavLayoutTable : public ::testing::TestWithParam<Case> {};

TEST_P(WavLayoutTable, ReadsTheLayoutOrRefusesIt) {
    const Case& c = GetParam();
    const std::optional<WavLayout> got = readWavLayout(c.file);
    // This must stop the test on a mismatch: a file accepted against expectation would otherwise
    // go on to dereference an empty c.read below.
    ASSERT_EQ(got.has_value(), c.read.has_value());
    // playableWav has to accept and refuse the same files as readWavLayout; the round-trip test
    // below relies on that.
    EXPECT_EQ(playableWav(c.file).has_value(), c.read.has_value());
    if (!got) return;
    const Read& want = *c.read;
    EXPECT_EQ(got->encoding, want.encoding);
    EXPECT_EQ(got->channels, want.channels);
    EXPECT_EQ(got->rate, want.rate);
    EXPECT_EQ(got->bitsPerSample, want.bitsPerSample);
    EXPECT_EQ(got->blockAlign, want.blockAlign);
    EXPECT_EQ(got->framesPerBlock, want.framesPerBlock);
    EXPECT_EQ(got->dataSize, want.dataSize);
    // The cast drops the fraction: 22050 bytes of 16-bit stereo hold 5512 whole frames, which at
    // 22050 Hz last 249.98 ms and count as 249.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(got->duration()).count(), want.durationMs);
    // Compared before any rounding, because an excess of less than a millisecond would vanish in
    // the count above.
    EXPECT_LE(got->duration(), kLongestSound);
    // Where the samples start: every case's samples are sampleByte(i).
    ASSERT_LE(got->dataAt + got->dataSize, c.file.size());
    // ASSERT ends the test at the first wrong byte; a shifted start would otherwise report a
    // failure for nearly every byte of up to 441000.
    for (std::size_t i = 0; i < got->dataSize; ++i)
        ASSERT_EQ(c.file[got->dataAt + i], sampleByte(i)) << "sample byte " << i;
}

// The WAVE file a decoder is given reads back to the same layout, holds the
// samples to play and nothing more, and gives the byte rate of the layout.
TEST_P(WavLayoutTable, ThePlayableFileReadsBackToTheSameLayout) {
    const Case& c = GetParam();
    const std::optional<PlayableWav> p = playableWav(c.file);
    // Refused files have nothing to read back. That they are the right ones to refuse is checked
    // by the test above, so this one passes them over.
    if (!p) return;
    // Read without a check for emptiness: playableWav has accepted the file, and the test above
    // requires both functions to agree on every case.
    const std::optional<WavLayout> original = readWavLayout(c.file);
    const std::optional<WavLayout> again = readWavLayout(p->file);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->encoding, original->encoding);
    EXPECT_EQ(again->channels, original->channels);
    EXPECT_EQ(again->rate, original->rate);
    EXPECT_EQ(again->bitsPerSample, original->bitsPerSample);
    EXPECT_EQ(again->blockAlign, original->blockAlign);
    EXPECT_EQ(again->framesPerBlock, original->framesPerBlock);
    EXPECT_EQ(again->dataSize, original->dataSize);
    // Offsets are compared with p->layout and not with the original, since they point into the new
    // file. In a source with chunks before its format they may well be different.
    EXPECT_EQ(again->formatAt, p->layout.formatAt);
    EXPECT_EQ(again->formatSize, p->layout.formatSize);
    EXPECT_EQ(again->dataAt, p->layout.dataAt);
    EXPECT_EQ(again->dataSize, p->layout.dataSize);
    // A RIFF chunk of odd size is followed by one pad byte that its size doesn't count. Five
    // sample bytes would thus end the file six bytes after dataAt, and an even number ends it
    // right at the last sample.
    EXPECT_EQ(p->file.size(), again->dataAt + again->dataSize + again->dataSize % 2) << "more than the samples";
    // Each side starts at its own dataAt, because the headers before the samples can differ in
    // length.
    EXPECT_TRUE(std::equal(p->file.begin() + static_cast<std::ptrdiff_t>(again->dataAt),
                           p->file.begin() + static_cast<std::ptrdiff_t>(again->dataAt + again->dataSize),
                           c.file.begin() + static_cast<std::ptrdiff_t>(original->dataAt)));
    // The RIFF size at offset 4 counts what comes after its own field, so it is the file's size
    // less 8.
    const auto riffSize = static_cast<std::size_t>(p->file[4] | p->file[5] << 8 | p->file[6] << 16 | p->file[7] << 24);
    EXPECT_EQ(riffSize, p->file.size() - 8);
    // A layout's offsets hold for the file it was read from, so each is passed with its own file.
    // The two results must match byte for byte, whatever byte rate the source gave.
    const std::vector<unsigned char> format = checkedFormat(p->file, *again);
    EXPECT_EQ(format, checkedFormat(c.file, *original));
    // Bytes 8 to 11 of a format chunk are its byte rate. For the case that declares 0xFFFFFFFF,
    // 8000 must stand here.
    const auto byteRate = static_cast<std::uint32_t>(format[8] | format[9] << 8 | format[10] << 16 | format[11] << 24);
    EXPECT_EQ(byteRate, original->bytesPerSecond());
}

// The last argument names each test after its case instead of its index, so a failure can be found
// in the table and run alone by that name.
INSTANTIATE_TEST_SUITE_P(Headers, WavLayoutTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

// The byte rate a device is told: channels x bits / 8 a frame, or an ADPCM
// block's bytes over its frames, rounded up.
TEST(WavLayout, TheByteRateComesFromTheCheckedLayout) {
    // `held` is the number of sample bytes in the file. It has to cover at least one whole block,
    // or the layout would be refused before its rate could be read: the ADPCM rows hold exactly
    // one block of 256.
    struct Rate {
        WavFormat format;
        std::size_t held;
        std::uint32_t bytesPerSecond;
    };
    // Two channels of 2 bytes at 22050 Hz make 88200 bytes a second, and that must come out in
    // place of the declared number.
    const WavFormat lying = pcm(2, 22050, 16).withByteRate(0xFFFFFFFF);
    // The ADPCM rows show the rounding: 11025 x 256 / 500 is 5644.8 and becomes 5645, where plain
    // integer division would give 5644.
    const Rate rates[] = {
        {pcm(1, 8000, 8), 100, 8000},
        {lying, 100, 88200},
        {pcm(2, 48000, 24), 600, 288000},
        {encoded(0x11, 1, 22050, 4, 256, imaFields(505)), 256, 11178},  // 22050 x 256 / 505
        {encoded(2, 1, 11025, 4, 256, msAdpcmFields(500)), 256, 5645},  // 11025 x 256 / 500
    };
    for (const Rate& r : rates) {
        const std::vector<unsigned char> file = wavFile(r.format, samples(r.held));
        const std::optional<WavLayout> layout = readWavLayout(file);
        ASSERT_TRUE(layout.has_value()) << r.bytesPerSecond;
        EXPECT_EQ(layout->bytesPerSecond(), r.bytesPerSecond);
    }
}

// What the Windows device and the decoders are told of the format: its own
// fields, the byte rate of the layout, and only the bytes its encoding uses.
TEST(WavLayout, TheCheckedFormatHoldsWhatItsEncodingUses) {
    // `bytes` is the size expected of the checked format: 16 for the fixed fields, and for
    // encodings with more, 2 for cbSize plus what it counts. That makes 20 for IMA, 40 for
    // extensible and 50 for MS ADPCM with its seven pairs.
    struct Told {
        const char* name;
        WavFormat format;
        std::size_t held;
        std::size_t bytes;
    };
    // A cbSize of 4 and four bytes that mean nothing to PCM. The checked format must drop all six
    // and come out at 16 bytes, like the plain row.
    const WavFormat pcmWithExtra = pcm(1, 8000, 8).withExtra({4, 0, 9, 9, 9, 9});
    // ImaWithout has no samples a block in its file, yet must come out at 20 bytes like Ima: the
    // field is added with the count of a full block, 505.
    const Told told[] = {
        {"Pcm", pcm(1, 8000, 8), 100, 16},
        {"PcmWithStrayBytes", pcmWithExtra, 100, 16},
        {"Extensible", encoded(0xFFFE, 1, 16000, 16, std::nullopt, extensibleFields(1, 16)), 100, 40},
        {"ImaWithout", encoded(0x11, 1, 22050, 4, 256), 256, 20},
        {"Ima", encoded(0x11, 1, 22050, 4, 256, imaFields(505)), 256, 20},
        {"MsAdpcm", encoded(2, 1, 11025, 4, 256, msAdpcmFields(500)), 256, 50},
    };
    for (const Told& t : told) {
        const std::vector<unsigned char> file = wavFile(t.format, samples(t.held));
        const std::optional<WavLayout> layout = readWavLayout(file);
        ASSERT_TRUE(layout.has_value()) << t.name;
        const std::vector<unsigned char> f = checkedFormat(file, *layout);
        ASSERT_EQ(f.size(), t.bytes) << t.name;
        // The first 8 bytes must pass through unchanged, so an extensible format keeps its own tag
        // rather than that of its subformat. The byte rate after them is left out, as it comes
        // from the layout.
        const std::vector<unsigned char> given = formatChunk(t.format);
        EXPECT_TRUE(std::equal(f.begin(), f.begin() + 8, given.begin())) << t.name << ": tag, channels, rate";
        EXPECT_EQ(f[12] | f[13] << 8, layout->blockAlign) << t.name;
        // A 16-byte format ends before cbSize, so reading offset 16 would run past its end. In the
        // longer ones cbSize counts what follows the first 18 bytes: 32 of the 50 for MS ADPCM.
        if (t.bytes > 16) {
            EXPECT_EQ(static_cast<std::size_t>(f[16] | f[17] << 8), t.bytes - 18) << t.name << ": cbSize";
        }
        // More than one frame a block means ADPCM, where offset 18 holds the samples a block. In
        // the extensible PCM row the same two bytes are the valid bits, 16, which would not match
        // its one frame a block.
        if (layout->framesPerBlock > 1) {
            EXPECT_EQ(static_cast<std::uint32_t>(f[18] | f[19] << 8), layout->framesPerBlock) << t.name;
        }
    }
}

}  // namespace
}  // namespace morvaine
