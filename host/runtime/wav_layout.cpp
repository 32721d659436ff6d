#include "host/runtime/wav_layout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "scene/keyed_table.h"

namespace morvaine {

namespace {

// How the bytes of one block are laid out.
enum class BlockRule : std::uint8_t {
    Frame,    // one frame: channels x bits / 8 bytes
    MsAdpcm,  // 7 header bytes a channel, then 4-bit samples; coefficients in the format chunk
    ImaAdpcm  // 4 header bytes a channel, then 4-bit samples in words of 4 bytes
};

struct EncodingRow {
    WavEncoding id;
    std::uint16_t tag;                  // wFormatTag, or an extensible file's subformat
    std::array<std::uint16_t, 4> bits;  // the sample sizes it has (0 fills the row)
    BlockRule block;
    bool asSubformat;  // may stand as an extensible file's subformat
};

// What SDL decodes, and so what the desktop plays: every host plays the same.
// clang-format off
constexpr std::array<EncodingRow, idCount<WavEncoding>()> kEncodings{{
    {WavEncoding::Pcm,      0x0001, {8, 16, 24, 32}, BlockRule::Frame,    true},
    {WavEncoding::Float,    0x0003, {32},            BlockRule::Frame,    true},
    {WavEncoding::ALaw,     0x0006, {8},             BlockRule::Frame,    true},
    {WavEncoding::MuLaw,    0x0007, {8},             BlockRule::Frame,    true},
    // Its extensible form has no defined layout.
    {WavEncoding::MsAdpcm,  0x0002, {4},             BlockRule::MsAdpcm,  false},
    {WavEncoding::ImaAdpcm, 0x0011, {4},             BlockRule::ImaAdpcm, true},
}};
// clang-format on
static_assert(keyedInOrder<WavEncoding>(kEncodings));

constexpr std::uint16_t kExtensibleTag = 0xFFFE;
// The subformat GUID after its first two bytes, the format tag: the same for
// every tag (KSDATAFORMAT_SUBTYPE_*).
constexpr std::array<unsigned char, 14> kSubformatTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// The format chunk's fields, from the start of its body.
constexpr std::size_t kTagAt = 0, kChannelsAt = 2, kRateAt = 4, kByteRateAt = 8, kBlockAlignAt = 12, kBitsAt = 14,
                      kExtraSizeAt = 16, kSamplesPerBlockAt = 18, kCoefficientCountAt = 20, kSubformatAt = 24;
constexpr std::size_t kCommonFields = 16;
constexpr std::size_t kExtensibleFields = 40;
constexpr std::size_t kImaFields = 20;
constexpr std::size_t kMsAdpcmFields = 22;  // and 4 bytes a coefficient pair
constexpr std::size_t kLeastMsAdpcmCoefficients = 7;
// bPredictor, a byte, picks one of these.
constexpr std::size_t kMostMsAdpcmCoefficients = 256;
constexpr std::uint16_t kMostChannels = 255;  // what an SDL audio spec holds

std::uint16_t le16(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t le32(std::span<const unsigned char> b, std::size_t at) {
    return le16(b, at) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16;
}
void putLe(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}
void appendLe(std::vector<unsigned char>& b, std::uint32_t v, int bytes) {
    b.resize(b.size() + static_cast<std::size_t>(bytes));
    putLe(b, b.size() - static_cast<std::size_t>(bytes), v, bytes);
}
bool tagIs(std::span<const unsigned char> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    const EncodingRow* row = nullptr;
    bool extensible = false;
    std::uint16_t extraSize = 0;  // cbSize, 0 where the chunk has none
};

// The encoding the format chunk names, or nothing for one the game doesn't play.
std::optional<Format> encodingOf(std::span<const unsigned char> f) {
    Format format;
    format.extraSize = f.size() >= kExtraSizeAt + 2 ? le16(f, kExtraSizeAt) : 0;
    std::uint16_t tag = le16(f, kTagAt);
    if (tag == kExtensibleTag) {
        if (f.size() < kExtensibleFields || format.extraSize < kExtensibleFields - kExtraSizeAt - 2)
            return std::nullopt;
        if (!std::equal(kSubformatTail.begin(), kSubformatTail.end(), f.begin() + kSubformatAt + 2))
            return std::nullopt;
        tag = le16(f, kSubformatAt);
        format.extensible = true;
    }
    const auto row =
        std::find_if(kEncodings.begin(), kEncodings.end(), [&](const EncodingRow& r) { return r.tag == tag; });
    if (row == kEncodings.end() || (format.extensible && !row->asSubformat)) return std::nullopt;
    format.row = &*row;
    return format;
}

// How many MS ADPCM coefficient pairs the format chunk holds: nothing when
// fewer than a decoder needs.
std::optional<std::size_t> msAdpcmCoefficients(std::span<const unsigned char> f, const Format& format) {
    if (f.size() < kMsAdpcmFields) return std::nullopt;
    const std::size_t count = std::min<std::size_t>(le16(f, kCoefficientCountAt), kMostMsAdpcmCoefficients);
    if (count < kLeastMsAdpcmCoefficients || f.size() < kMsAdpcmFields + 4 * count ||
        format.extraSize < kMsAdpcmFields - kSamplesPerBlockAt + 4 * count)
        return std::nullopt;
    return count;
}

// The frames a block decodes to, for the block align the file gives; nothing
// when that block can't be laid out so.
std::optional<std::uint32_t> framesPerBlock(std::span<const unsigned char> f, const Format& format,
                                            const WavLayout& l) {
    if (format.row->block == BlockRule::Frame) {
        if (l.blockAlign != l.channels * l.bitsPerSample / 8u) return std::nullopt;
        return 1;
    }
    const bool ms = format.row->block == BlockRule::MsAdpcm;
    const std::size_t header = std::size_t{ms ? 7u : 4u} * l.channels;
    if (l.blockAlign < header || (!ms && l.blockAlign % 4 != 0) || (ms && l.channels > 2)) return std::nullopt;
    // The samples a block's header holds, and those its data holds.
    const std::uint32_t inHeader = ms ? 2 : 1;
    const auto most =
        static_cast<std::uint32_t>((l.blockAlign - header) * 8 / (std::size_t{4} * l.channels)) + inHeader;
    std::uint32_t frames = 0;
    if (ms) {
        if (!msAdpcmCoefficients(f, format)) return std::nullopt;
        frames = le16(f, kSamplesPerBlockAt);
    } else if (format.extensible || (f.size() >= kImaFields && format.extraSize >= 2)) {
        frames = le16(f, kSamplesPerBlockAt);
    }
    // A file that leaves it 0 has its blocks full.
    if (frames == 0) frames = most;
    if (frames < inHeader || frames > most) return std::nullopt;
    return frames;
}

std::optional<WavLayout> layoutOf(std::span<const unsigned char> file, std::size_t formatAt, std::size_t formatSize,
                                  std::size_t dataAt, std::size_t dataHeld) {
    const std::span<const unsigned char> f = file.subspan(formatAt, formatSize);
    if (f.size() < kCommonFields) return std::nullopt;
    const std::optional<Format> format = encodingOf(f);
    if (!format) return std::nullopt;
    WavLayout l;
    l.encoding = format->row->id;
    l.channels = le16(f, kChannelsAt);
    l.rate = le32(f, kRateAt);
    l.bitsPerSample = le16(f, kBitsAt);
    l.blockAlign = le16(f, kBlockAlignAt);
    l.formatAt = formatAt;
    l.formatSize = formatSize;
    l.dataAt = dataAt;
    const auto& bits = format->row->bits;
    if (l.channels == 0 || l.channels > kMostChannels || l.rate < kLowestRate || l.rate > kHighestRate ||
        l.bitsPerSample == 0 || std::find(bits.begin(), bits.end(), l.bitsPerSample) == bits.end())
        return std::nullopt;
    const std::optional<std::uint32_t> frames = framesPerBlock(f, *format, l);
    if (!frames) return std::nullopt;
    l.framesPerBlock = *frames;
    const std::uint64_t longest = std::uint64_t{l.rate} * static_cast<std::uint64_t>(kLongestSound.count());
    const std::uint64_t blocks = std::min<std::uint64_t>(dataHeld / l.blockAlign, longest / l.framesPerBlock);
    if (blocks == 0) return std::nullopt;
    l.dataSize = static_cast<std::size_t>(blocks * l.blockAlign);
    return l;
}

}  // namespace

std::chrono::microseconds WavLayout::duration() const {
    return std::chrono::microseconds(rate == 0 ? 0 : static_cast<long long>(frames() * 1000000 / rate));
}

std::uint32_t WavLayout::bytesPerSecond() const {
    if (framesPerBlock == 0) return 0;
    const std::uint64_t bytes = (std::uint64_t{rate} * blockAlign + framesPerBlock - 1) / framesPerBlock;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<WavLayout> readWavLayout(std::span<const unsigned char> file) {
    if (file.size() < 12 || !tagIs(file, 0, "RIFF") || !tagIs(file, 8, "WAVE")) return std::nullopt;
    std::optional<std::size_t> formatAt;
    std::size_t formatSize = 0;
    // The chunks in order; the first format chunk counts, and it comes
    // before the first data chunk.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t body = at + 8;
        const std::size_t left = file.size() - body;
        const std::uint32_t size = le32(file, at + 4);
        if (tagIs(file, at, "data")) {
            if (!formatAt) return std::nullopt;
            // A data chunk that declares more than the file holds plays what it holds.
            return layoutOf(file, *formatAt, formatSize, body, std::min<std::size_t>(size, left));
        }
        if (size > left) return std::nullopt;
        if (tagIs(file, at, "fmt ") && !formatAt) {
            formatAt = body;
            formatSize = size;
        }
        at = body + size + (size & 1u);
    }
    return std::nullopt;
}

std::vector<unsigned char> checkedFormat(std::span<const unsigned char> file, const WavLayout& layout) {
    const std::span<const unsigned char> f = file.subspan(layout.formatAt, layout.formatSize);
    const Format format = *encodingOf(f);
    std::size_t keep = kCommonFields;
    if (format.extensible)
        keep = kExtensibleFields;
    else if (format.row->block == BlockRule::MsAdpcm)
        keep = kMsAdpcmFields + 4 * *msAdpcmCoefficients(f, format);
    else if (format.row->block == BlockRule::ImaAdpcm)
        keep = kImaFields;
    std::vector<unsigned char> out(keep, 0);
    std::copy_n(f.begin(), std::min(keep, f.size()), out.begin());
    putLe(out, kByteRateAt, layout.bytesPerSecond(), 4);
    putLe(out, kBlockAlignAt, layout.blockAlign, 2);
    if (keep > kCommonFields) putLe(out, kExtraSizeAt, static_cast<std::uint32_t>(keep - kCommonFields - 2), 2);
    if (format.row->block != BlockRule::Frame) putLe(out, kSamplesPerBlockAt, layout.framesPerBlock, 2);
    if (layout.encoding == WavEncoding::MsAdpcm)
        putLe(out, kCoefficientCountAt, static_cast<std::uint32_t>((keep - kMsAdpcmFields) / 4), 2);
    return out;
}

std::optional<PlayableWav> playableWav(std::span<const unsigned char> file) {
    const std::optional<WavLayout> layout = readWavLayout(file);
    if (!layout || layout->dataSize > std::numeric_limits<std::uint32_t>::max() - 1024) return std::nullopt;
    const std::vector<unsigned char> format = checkedFormat(file, *layout);
    const std::size_t pad = layout->dataSize & 1u;
    PlayableWav p;
    p.layout = *layout;
    p.layout.formatAt = 20;
    p.layout.formatSize = format.size();
    p.layout.dataAt = p.layout.formatAt + format.size() + 8;
    std::vector<unsigned char>& out = p.file;
    out.reserve(p.layout.dataAt + layout->dataSize + pad);
    const auto appendTag = [&](const char* tag) { out.insert(out.end(), tag, tag + 4); };
    appendTag("RIFF");
    appendLe(out, static_cast<std::uint32_t>(p.layout.dataAt - 8 + layout->dataSize + pad), 4);
    appendTag("WAVE");
    appendTag("fmt ");
    appendLe(out, static_cast<std::uint32_t>(format.size()), 4);
    out.insert(out.end(), format.begin(), format.end());
    appendTag("data");
    appendLe(out, static_cast<std::uint32_t>(layout->dataSize), 4);
    const auto data = file.begin() + static_cast<std::ptrdiff_t>(layout->dataAt);
    out.insert(out.end(), data, data + static_cast<std::ptrdiff_t>(layout->dataSize));
    out.resize(out.size() + pad, 0);
    return p;
}

}  // namespace morvaine
