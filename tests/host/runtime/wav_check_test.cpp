// The cut to the longest sound a host plays whole: what is longer keeps its
// first ten seconds, to the frame; what is shorter is left as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/runtime/wav_check.h"
#include "tests/support/wav_file.h"

namespace morvaine {
namespace {

// Each byte is widened before its shift, so a top byte of 0x80 or more doesn't run into the sign
// bit of an int.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(CutToLongestSound, KeepsTheFirstTenSecondsOfALongerSound) {
    struct Case {
        test_support::PcmFormat format;
        std::size_t seconds;
    };
    // Two sounds over the limit, one of exactly ten seconds and one below it. The second has
    // 4-byte frames, 176400 bytes a second, so its 10584000 bytes are cut to 1764000.
    const Case cases[] = {{{1, 8000, 8}, 11}, {{2, 44100, 16}, 60}, {{1, 4000, 8}, 10}, {{1, 8000, 8}, 3}};
    for (const Case& c : cases) {
        const std::size_t frameBytes = c.format.channels * c.format.bitsPerSample / 8u;
        const std::size_t perSecond = c.format.rate * frameBytes;
        std::vector<unsigned char> samples(perSecond * c.seconds);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<unsigned char>(i * 7);
        std::vector<unsigned char> file = test_support::wavFile(c.format, samples);
        ASSERT_TRUE(checkWav(file));
        cutToLongestSound(file);
        const std::size_t kept = std::min<std::size_t>(c.seconds, 10) * perSecond;
        // In a 44-byte header the data size is at 40 and the RIFF size at 4. Both must follow the
        // cut, and the RIFF size leaves out the first 8 bytes of the file.
        EXPECT_EQ(le32(file, 40), kept) << c.seconds << " s";
        EXPECT_EQ(file.size(), 44 + kept) << c.seconds << " s";
        EXPECT_EQ(le32(file, 4), file.size() - 8) << c.seconds << " s";
        EXPECT_TRUE(std::equal(file.begin() + 44, file.end(), samples.begin())) << c.seconds << " s";
    }
}

}  // namespace
}  // namespace morvaine
