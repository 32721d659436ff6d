/*
 * Walks a RIFF file's chunks from byte 12, just past the WAVE tag, and corrects length fields in
 * place. checkWav has to come first: it bounds each chunk ahead of the data and makes sure the
 * format fields can be read, and cutToLongestSound then walks the same bytes without checking
 * again. Both stop at the first data chunk.
 */
#include "host/runtime/wav_check.h"

#include <algorithm>
#include <cstring>

namespace morvaine {

namespace {

// Each byte is widened before its shift, since a top byte of 128 or more would not fit an int. The
// caller makes sure four bytes are there.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void putLe32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

bool tagIs(const std::vector<unsigned char>& b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

bool checkWav(std::vector<unsigned char>& file) {
    if (file.size() < 12 || !tagIs(file, 0, "RIFF") || !tagIs(file, 8, "WAVE")) return false;
    bool rateFits = false;
    // The chunks in order; the format chunk comes before the data chunk.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t body = at + 8;
        const std::size_t left = file.size() - body;
        const std::uint32_t size = le32(file, at + 4);
        if (tagIs(file, at, "fmt ")) {
            if (size < 16 || left < 16) return false;
            const std::uint32_t rate = le32(file, body + 4);
            rateFits = rate >= kLowestRate && rate <= kHighestRate;
            if (!rateFits) return false;
        } else if (tagIs(file, at, "data")) {
            if (!rateFits) return false;
            // left is below a 32-bit size here, so the cast loses nothing.
            if (size > left) putLe32(file, at + 4, static_cast<std::uint32_t>(left));
            return true;
        }
        if (size > left) return false;
        // The declared size leaves out the pad byte: after a body of 5 bytes the next header is 6
        // on.
        at = body + size + (size & 1u);
    }
    return false;
}

void cutToLongestSound(std::vector<unsigned char>& file) {
    std::uint64_t bytesPerSecond = 0;
    std::uint32_t frameBytes = 1;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t body = at + 8;
        const std::uint32_t size = le32(file, at + 4);
        if (tagIs(file, at, "fmt ")) {
            const std::uint32_t rate = le32(file, body + 4);
            // A block align of 0 would make the longest length 0 and cut away every sample.
            frameBytes = std::max<std::uint32_t>(
                1, static_cast<std::uint32_t>(file[body + 12]) | static_cast<std::uint32_t>(file[body + 13]) << 8);
            bytesPerSecond = static_cast<std::uint64_t>(rate) * frameBytes;
        } else if (tagIs(file, at, "data")) {
            // With 4-byte frames at 44100 Hz this is 176400 x 10 = 1764000 bytes. The product can
            // pass 32 bits.
            const std::uint64_t longest = bytesPerSecond * static_cast<std::uint64_t>(kLongestSound.count());
            if (size <= longest) return;
            // Less than size, which fits the file.
            const auto kept = static_cast<std::uint32_t>(longest);
            putLe32(file, at + 4, kept);
            file.resize(body + kept);
            // The RIFF length doesn't count the file's first 8 bytes. Chunks after the samples are
            // gone with the resize.
            putLe32(file, 4, static_cast<std::uint32_t>(file.size() - 8));
            return;
        }
        at = body + size + (size & 1u);
    }
}

}  // namespace morvaine
