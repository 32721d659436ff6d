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

#include "host/runtime/wav_check.h"
#include "host/shell/sound_watchdog.h"
#include "host/win32/wait_for_news.h"
#include "host/win32/wave_samples.h"

namespace morvaine {

namespace {

using Steady = std::chrono::steady_clock;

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
    // What the watchdog (sound_watchdog.h) finds at a look.
    Look look() const;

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

// Played once the device says so; being opened and every change of the
// position are steps forward.
Look WaveSound::Playing::look() const { return Look{done || failed, opened ? position + 1ull : 0ull, std::nullopt}; }

WaveSound::WaveSound(std::string besideDir, std::function<bool()> endAsked)
    : besideDir_(std::move(besideDir)), endAsked_(std::move(endAsked)), reader_(endAsked_) {}

namespace {

SoundTime now() { return Steady::now(); }

}  // namespace

WaveSound::~WaveSound() {
    if (!last_) return;
    SetEvent(last_->stopAsked);
    const Closing closing = waitForClose(
        kClosingAtTheEnd, now, [d = last_] { return d->closed.load(); },
        [d = last_](SoundTime deadline) { return waitForNews(d->news, deadline, [] { return false; }); });
    if (closing != Closing::Closed) leftBehind = true;
}

bool WaveSound::deviceLeftBehind() { return leftBehind || SoundReadingThread::leftBehind(); }

void WaveSound::playAndWait(std::string_view path) {
    if (endAsked_()) return;
    const auto waitForNewsOf = [this](const std::shared_ptr<Playing>& p) {
        return [this, p](SoundTime deadline) { return waitForNews(p->news, deadline, endAsked_); };
    };
    // The last device closes beside the game; one still closing after a
    // while is stuck, and so is the sound device.
    if (last_) {
        const Closing closing = waitForClose(
            kStalledDevice, now, [d = last_] { return d->closed.load(); }, waitForNewsOf(last_));
        if (closing == Closing::Stuck) leftBehind = true;
        if (closing != Closing::Closed) return;
    }
    last_.reset();

    std::optional<std::vector<unsigned char>> file = reader_.read(path, besideDir_);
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
    // The samples are cut to the longest sound the game plays.
    watch(
        Watchdog::forDevice(now(), kLongestSound), now, [&playing] { return playing->look(); }, waitForNewsOf(playing));
    SetEvent(playing->stopAsked);
}

}  // namespace morvaine
