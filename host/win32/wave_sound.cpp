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

#include "host/runtime/regular_file.h"
#include "host/runtime/sound_device.h"
#include "host/runtime/sound_file.h"
#include "host/runtime/wav_layout.h"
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

// Shared by the game's thread and the sound's; lives until both are done.
struct WaveSound::Playing {
    explicit Playing(std::vector<std::string> places)
        : paths(std::move(places)),
          news(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          stopAsked(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Playing() {
        if (news) CloseHandle(news);
        if (stopAsked) CloseHandle(stopAsked);
    }
    Playing(const Playing&) = delete;
    Playing& operator=(const Playing&) = delete;

    // The sound's thread: read the file, then play it unless told to stop.
    void run();
    // Open, write, watch until done or told to stop, close.
    void play();
    void tell() const { SetEvent(news); }
    // What the watchdogs (sound_watchdog.h) find at a look: at the reading,
    // then at the device.
    Look reading() const { return Look{readDone, bytesRead, std::nullopt}; }
    Look look() const;

    const std::vector<std::string> paths;  // where the file is looked for, in order
    WaveSamples samples;
    HANDLE news;       // auto-reset: a part read, read, opened, progress, done, failed, closed
    HANDLE stopAsked;  // manual-reset: the game has stopped waiting
    std::atomic<std::size_t> bytesRead{0};
    std::atomic<bool> readDone{false};  // samples hold what the file gives, or failed is set
    std::atomic<bool> opened{false}, done{false}, failed{false}, closed{false};
    std::atomic<DWORD> position{0};  // bytes played
};

void WaveSound::Playing::run() {
    std::optional<std::vector<unsigned char>> file;
    for (const std::string& path : paths) {
        file = readRegularFile(path, kLargestSoundFile, [this](std::size_t got) {
            bytesRead = got;
            tell();
        });
        if (file) break;
    }
    std::optional<WaveSamples> s;
    if (file) s = waveSamples(*file);
    if (s) samples = std::move(*s);
    failed = !s;
    readDone = true;  // after the samples, which the game's thread looks at once it sees this
    tell();
    // Given up while it read, or nothing to play.
    if (!failed && WaitForSingleObject(stopAsked, 0) != WAIT_OBJECT_0) play();
    closed = true;
    tell();
}

void WaveSound::Playing::play() {
    HWAVEOUT device = nullptr;
    const HANDLE deviceNews = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(samples.format.data());
    if (!deviceNews || waveOutOpen(&device, WAVE_MAPPER, format, reinterpret_cast<DWORD_PTR>(deviceNews), 0,
                                   CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        if (deviceNews) CloseHandle(deviceNews);
        failed = true;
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
}

// Played once the device says so; being opened and every change of the
// position are steps forward.
Look WaveSound::Playing::look() const { return Look{done || failed, opened ? position + 1ull : 0ull, std::nullopt}; }

WaveSound::WaveSound(std::string besideDir, std::function<bool()> endAsked)
    : besideDir_(std::move(besideDir)), endAsked_(std::move(endAsked)) {}

namespace {

SoundTime now() { return Steady::now(); }

}  // namespace

WaveSound::~WaveSound() {
    if (!last_) return;
    SetEvent(last_->stopAsked);
    if (!last_->readDone) return;  // still held by its file, and left behind already
    const Closing closing = waitForClose(
        kClosingAtTheEnd, now, [d = last_] { return d->closed.load(); },
        // The game has ended: no message is looked at any more.
        [d = last_](SoundTime deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now()).count();
            WaitForSingleObject(d->news, static_cast<DWORD>(std::max<long long>(left, 0)));
            return true;
        });
    if (closing != Closing::Closed) leftBehind = true;
}

bool WaveSound::deviceLeftBehind() { return leftBehind; }

void WaveSound::playAndWait(std::string_view path) {
    if (endAsked_()) return;
    const auto waitForNewsOf = [this](const std::shared_ptr<Playing>& p) {
        return [this, p](SoundTime deadline) { return waitForNews(p->news, deadline, endAsked_); };
    };
    if (last_) {
        // A reading that still hangs would hang on the same share.
        if (!last_->readDone) return;
        // The last device closes beside the game; one still closing after a
        // while is stuck, and so is the sound device.
        const Closing closing = waitForClose(
            kStalledDevice, now, [d = last_] { return d->closed.load(); }, waitForNewsOf(last_));
        if (closing == Closing::Stuck) leftBehind = true;
        if (closing != Closing::Closed) return;
    }
    last_.reset();

    auto playing = std::make_shared<Playing>(soundSearchPaths(path, besideDir_));
    if (!playing->news || !playing->stopAsked) return;
    try {
        std::thread([playing] { playing->run(); }).detach();
    } catch (const std::system_error&) {
        return;
    }
    last_ = playing;
    // The file is read first, then played; each is given up when it stops
    // moving on. The samples are cut to the longest sound the game plays.
    const WatchEnd read = watch(
        Watchdog::forReading(now()), now, [&playing] { return playing->reading(); }, waitForNewsOf(playing));
    // Left to its read, the thread holds the program's end, which mustn't
    // wait for it.
    if (read != WatchEnd::Over && !playing->readDone) leftBehind = true;
    if (read == WatchEnd::Over && !playing->failed)
        watch(
            Watchdog::forDevice(now(), kLongestSound), now, [&playing] { return playing->look(); },
            waitForNewsOf(playing));
    SetEvent(playing->stopAsked);
}

}  // namespace morvaine
