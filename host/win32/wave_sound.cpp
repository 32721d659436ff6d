#include "host/win32/wave_sound.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "host/runtime/sound_device.h"
#include "host/runtime/sound_file.h"
#include "host/win32/wave_samples.h"

namespace morvaine {

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long the game waits for a stopped sound's device to close.
constexpr auto kClosing = 200ms;
// How often the position is looked at.
constexpr DWORD kLookEveryMs = 20;

std::atomic<bool> leftBehind{false};

}  // namespace

// Shared by the game's thread and the device's; lives until both are done.
struct WaveSound::Playing {
    explicit Playing(WaveSamples s)
        : samples(std::move(s)),
          news(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          stopAsked(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Playing() {
        if (news) CloseHandle(news);
        if (stopAsked) CloseHandle(stopAsked);
    }
    Playing(const Playing&) = delete;
    Playing& operator=(const Playing&) = delete;

    // The device's thread: open, write, watch until done or told to stop, close.
    void run();
    void tell() const { SetEvent(news); }

    WaveSamples samples;
    HANDLE news;       // auto-reset: opened, progress, done, failed, closed
    HANDLE stopAsked;  // manual-reset: the game has stopped waiting
    std::atomic<bool> opened{false}, done{false}, failed{false}, closed{false};
    std::atomic<DWORD> position{0};  // bytes played
};

void WaveSound::Playing::run() {
    HWAVEOUT device = nullptr;
    const HANDLE deviceNews = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(samples.format.data());
    if (!deviceNews || waveOutOpen(&device, WAVE_MAPPER, format, reinterpret_cast<DWORD_PTR>(deviceNews), 0,
                                   CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        if (deviceNews) CloseHandle(deviceNews);
        failed = true;
        closed = true;
        tell();
        return;
    }
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(samples.data.data());
    header.dwBufferLength = static_cast<DWORD>(samples.data.size());
    const bool prepared = waveOutPrepareHeader(device, &header, sizeof header) == MMSYSERR_NOERROR;
    if (prepared && waveOutWrite(device, &header, sizeof header) == MMSYSERR_NOERROR) {
        opened = true;
        tell();
        const HANDLE waits[2] = {deviceNews, stopAsked};
        while ((header.dwFlags & WHDR_DONE) == 0) {
            if (WaitForMultipleObjects(2, waits, FALSE, kLookEveryMs) == WAIT_OBJECT_0 + 1) break;
            MMTIME t{};
            t.wType = TIME_BYTES;
            if (waveOutGetPosition(device, &t, sizeof t) == MMSYSERR_NOERROR && t.wType == TIME_BYTES &&
                t.u.cb != position) {
                position = t.u.cb;
                tell();
            }
        }
        done = (header.dwFlags & WHDR_DONE) != 0;
        if (!done) waveOutReset(device);
    } else {
        failed = true;
    }
    tell();
    if (prepared) waveOutUnprepareHeader(device, &header, sizeof header);
    waveOutClose(device);
    CloseHandle(deviceNews);
    closed = true;
    tell();
}

WaveSound::WaveSound(std::string besideDir, std::function<bool()> endAsked)
    : besideDir_(std::move(besideDir)), endAsked_(std::move(endAsked)) {}

namespace {

// Waits for the device's news or a message that may ask to end, until the
// deadline; keys are not looked at. False once the game is to end.
bool waitForNews(HANDLE news, Steady::time_point deadline, const std::function<bool()>& endAsked) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    MsgWaitForMultipleObjectsEx(1, &news, static_cast<DWORD>(std::max<long long>(left, 0)),
                                QS_SENDMESSAGE | QS_POSTMESSAGE, 0);
    return !endAsked();
}

}  // namespace

WaveSound::~WaveSound() {
    if (last_ && !last_->closed) {
        SetEvent(last_->stopAsked);
        const auto giveUp = Steady::now() + kClosing;
        while (!last_->closed && Steady::now() < giveUp) WaitForSingleObject(last_->news, kLookEveryMs);
        if (!last_->closed) leftBehind = true;
    }
}

bool WaveSound::deviceLeftBehind() { return leftBehind; }

void WaveSound::playAndWait(std::string_view path) {
    if (endAsked_()) return;
    // The last device closes beside the game; one still closing after a
    // while is stuck, and so is the sound device.
    if (last_ && !last_->closed) {
        const auto giveUp = Steady::now() + kStalledDevice;
        while (!last_->closed && Steady::now() < giveUp)
            if (!waitForNews(last_->news, giveUp, endAsked_)) return;
        if (!last_->closed) {
            leftBehind = true;
            return;
        }
    }
    last_.reset();

    std::optional<std::vector<unsigned char>> file = readSoundFile(path, besideDir_);
    if (!file) return;
    std::optional<WaveSamples> samples = waveSamples(std::move(*file));
    if (!samples) return;
    auto playing = std::make_shared<Playing>(std::move(*samples));
    if (!playing->news || !playing->stopAsked) return;
    try {
        std::thread([playing] { playing->run(); }).detach();
    } catch (const std::system_error&) {
        return;
    }
    last_ = playing;

    // Played once the device says so; given up when it goes quiet.
    auto giveUp = Steady::now() + kOpeningDevice;
    DWORD lastPosition = 0;
    for (;;) {
        if (playing->done || playing->failed || Steady::now() >= giveUp) break;
        if (!waitForNews(playing->news, giveUp, endAsked_)) break;
        if (playing->position != lastPosition) {
            lastPosition = playing->position;
            giveUp = Steady::now() + kStalledDevice;
        }
    }
    SetEvent(playing->stopAsked);
}

}  // namespace morvaine
