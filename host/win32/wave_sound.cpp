#include "host/win32/wave_sound.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

#include "host/runtime/sound_file.h"
#include "host/runtime/wav_check.h"

namespace morvaine {

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A device whose position stands still this long is given up.
constexpr auto kNoProgress = 500ms;
// How often the position is looked at while waiting.
constexpr DWORD kLookEveryMs = 50;

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The samples of a checked WAV file and their format, as waveOut takes them.
struct Samples {
    std::vector<unsigned char> format;  // the format chunk, as a WAVEFORMATEX
    const unsigned char* data = nullptr;
    std::uint32_t bytes = 0;
};

// The file has passed checkWav: the format chunk comes first, and the data
// chunk's length has been cut to what the file holds.
std::optional<Samples> samplesOf(const std::vector<unsigned char>& file) {
    Samples s;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::uint32_t size = le32(&file[at + 4]);
        const unsigned char* body = &file[at + 8];
        if (std::memcmp(&file[at], "fmt ", 4) == 0) {
            // WAVEFORMATEX is the chunk's 16 or more bytes; cbSize 0 for plain PCM.
            s.format.assign(body, body + std::min<std::uint32_t>(size, 16));
            s.format.resize(sizeof(WAVEFORMATEX), 0);
            if (size >= 18) s.format.assign(body, body + size);
        } else if (std::memcmp(&file[at], "data", 4) == 0) {
            s.data = body;
            s.bytes = size;
            break;
        }
        at += 8 + size + (size & 1u);
    }
    if (!s.data || s.format.empty()) return std::nullopt;
    const auto* f = reinterpret_cast<const WAVEFORMATEX*>(s.format.data());
    if (f->nBlockAlign == 0 || f->nAvgBytesPerSec == 0) return std::nullopt;
    // The cap, in whole frames.
    const auto most = static_cast<std::uint64_t>(f->nAvgBytesPerSec) * kLongestSound.count();
    if (s.bytes > most) s.bytes = static_cast<std::uint32_t>(most - most % f->nBlockAlign);
    s.bytes -= s.bytes % f->nBlockAlign;
    if (s.bytes == 0) return std::nullopt;
    return s;
}

// One sound on the wave device, closed when it goes.
class Playing {
public:
    explicit Playing(const Samples& s) : done_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
        if (!done_) return;
        const auto* format = reinterpret_cast<const WAVEFORMATEX*>(s.format.data());
        if (waveOutOpen(&device_, WAVE_MAPPER, format, reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT) !=
            MMSYSERR_NOERROR) {
            device_ = nullptr;
            return;
        }
        header_.lpData = reinterpret_cast<LPSTR>(const_cast<unsigned char*>(s.data));
        header_.dwBufferLength = s.bytes;
        prepared_ = waveOutPrepareHeader(device_, &header_, sizeof header_) == MMSYSERR_NOERROR;
        started_ = prepared_ && waveOutWrite(device_, &header_, sizeof header_) == MMSYSERR_NOERROR;
    }
    ~Playing() {
        if (device_) {
            if (!done()) waveOutReset(device_);
            if (prepared_) waveOutUnprepareHeader(device_, &header_, sizeof header_);
            waveOutClose(device_);
        }
        if (done_) CloseHandle(done_);
    }
    Playing(const Playing&) = delete;
    Playing& operator=(const Playing&) = delete;

    bool started() const { return started_; }
    bool done() const { return (header_.dwFlags & WHDR_DONE) != 0; }
    HANDLE event() const { return done_; }
    // Bytes played so far.
    DWORD position() {
        MMTIME t{};
        t.wType = TIME_BYTES;
        return waveOutGetPosition(device_, &t, sizeof t) == MMSYSERR_NOERROR && t.wType == TIME_BYTES ? t.u.cb : 0;
    }

private:
    HANDLE done_;
    HWAVEOUT device_ = nullptr;
    WAVEHDR header_{};
    bool prepared_ = false, started_ = false;
};

}  // namespace

void WaveSound::playAndWait(std::string_view path) {
    if (endAsked_()) return;
    std::optional<std::vector<unsigned char>> file = readSoundFile(path, besideDir_);
    if (!file || !checkWav(*file)) return;
    const std::optional<Samples> samples = samplesOf(*file);
    if (!samples) return;
    Playing sound(*samples);
    if (!sound.started()) return;  // no sound device: silent, no wait

    DWORD lastPosition = 0;
    auto lastProgress = Steady::now();
    while (!sound.done()) {
        // Wakes for the device's news, for a message that may ask to end,
        // or to look at the position; keys are not looked at.
        const HANDLE event = sound.event();
        MsgWaitForMultipleObjectsEx(1, &event, kLookEveryMs, QS_SENDMESSAGE | QS_POSTMESSAGE, 0);
        if (endAsked_()) return;
        const DWORD position = sound.position();
        if (position != lastPosition) {
            lastPosition = position;
            lastProgress = Steady::now();
        } else if (Steady::now() - lastProgress > kNoProgress) {
            return;  // the device has stopped: given up
        }
    }
}

}  // namespace morvaine
