/*
 * Gives each reading a detached thread and watches it from the game's thread. Both hold the same
 * Reading through a shared_ptr, and the count, the end and the bytes pass through it, with the
 * event waking the watcher. A reading given up stays in hanging_, which makes later calls return
 * at once until its thread is done.
 */
#include "host/win32/sound_reading_thread.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "host/runtime/regular_file.h"
#include "host/runtime/sound_file.h"
#include "host/shell/sound_watchdog.h"
#include "host/win32/wait_for_news.h"

namespace morvaine {

namespace {

// Never cleared, even if the stuck thread finishes later.
std::atomic<bool> anyLeftBehind{false};

SoundTime now() { return std::chrono::steady_clock::now(); }

}  // namespace

// Shared by the game's thread and the reading's; lives until both are done.
struct SoundReadingThread::Reading {
    Reading() : news(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Reading() {
        if (news) CloseHandle(news);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    void run(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            bytes = readRegularFile(path, kLargestSoundFile, [this](std::size_t got) {
                // Stored before the event is set, so the game's thread finds the new count when it
                // wakes.
                read = got;
                SetEvent(news);
            });
            if (bytes) break;
        }
        done = true;  // after the bytes, which the game's thread takes once it sees this
        SetEvent(news);
    }

    HANDLE news;  // auto-reset: a part read, the end
    std::atomic<std::size_t> read{0};
    std::atomic<bool> done{false};
    std::optional<std::vector<unsigned char>> bytes;
};

bool SoundReadingThread::leftBehind() { return anyLeftBehind; }

std::optional<std::vector<unsigned char>> SoundReadingThread::read(std::string_view rulesPath,
                                                                   const std::string& besideDir) {
    // It would hang on the same share.
    if (hanging_ && !hanging_->done) return std::nullopt;
    // The reading given up earlier has ended since; its late bytes are dropped and the file is
    // read afresh.
    hanging_.reset();
    auto reading = std::make_shared<Reading>();
    if (!reading->news) return std::nullopt;
    try {
        // The thread owns its share of the Reading and its own copy of the paths, because this
        // call may return while it still reads. It is detached, since joining it could hang the
        // game on the same file.
        std::thread([reading, paths = soundSearchPaths(rulesPath, besideDir)] { reading->run(paths); }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    const WatchEnd end = watch(
        Watchdog::forReading(now()), now,
        [&reading] {
            return Look{reading->done, reading->read, std::nullopt};
        },
        [&](SoundTime deadline) { return waitForNews(reading->news, deadline, endAsked_); });
    // The thread sets done after its last write to bytes, so they can be moved out without a lock.
    if (end == WatchEnd::Over) return std::move(reading->bytes);
    // Here the thread may still be writing to bytes, so they are not touched.
    hanging_ = reading;
    anyLeftBehind = true;
    return std::nullopt;
}

}  // namespace morvaine
