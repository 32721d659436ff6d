// The waits of a sound, the same for every window host: how long the sound
// file's reading and the sound device are waited for before they are given
// up as if there were no sound. The host supplies the looks (what its
// reader or device has done so far) and the wait (for news, a deadline or a
// request to end); the rules of when to give up live here.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "host/runtime/sound_device.h"

namespace morvaine {

using SoundTime = std::chrono::steady_clock::time_point;

// The sound file's reading is given up after kReadingStalled without a byte,
// or kLongestReading in all. A local file is read in a few milliseconds; a
// large one on a slow share comes in parts, each of which counts as progress.
inline constexpr std::chrono::milliseconds kReadingStalled{1000};
inline constexpr std::chrono::milliseconds kLongestReading{5000};
// A device told to stop has kStalledDevice to close before the next sound
// opens one, and kClosingAtTheEnd when the game ends; past that it is stuck
// and left to its thread.
inline constexpr std::chrono::milliseconds kClosingAtTheEnd{200};

// When something that should move on is given up: firstWait after the
// start while nothing has moved, stall after each step, and at `atMost`
// after the start whatever happens.
class Watchdog {
public:
    using Duration = std::chrono::nanoseconds;
    Watchdog(SoundTime start, Duration firstWait, Duration stall, Duration atMost)
        : latest_(start + atMost), stall_(stall), giveUp_(std::min(latest_, start + firstWait)) {}

    // A sound device, opened at start, for a sound of at most this length.
    static Watchdog forDevice(SoundTime start, Duration soundLength) {
        return {start, kOpeningDevice, kStalledDevice, kOpeningDevice + soundLength + kStalledDevice};
    }
    // The reading of the sound file, started at start.
    static Watchdog forReading(SoundTime start) { return {start, kReadingStalled, kReadingStalled, kLongestReading}; }

    void stepped(SoundTime now) { giveUp_ = std::min(latest_, now + stall_); }
    SoundTime giveUp() const { return giveUp_; }

private:
    SoundTime latest_;
    Duration stall_;
    SoundTime giveUp_;
};

// What a look at the watched thing finds.
struct Look {
    bool over = false;                // done with: played, read, or failed for good
    std::uint64_t progress = 0;       // grows with every step forward (an open, samples taken, bytes read)
    std::optional<SoundTime> endsAt;  // once known, the moment it will be over
};

enum class WatchEnd { Over, GivenUp, EndAsked };

// Looks, and waits for news until the next deadline, until the watched
// thing is over, the watchdog gives it up, or the wait tells that the game
// is to end (waitUntil returns false). now is the clock the deadlines are on.
WatchEnd watch(Watchdog dog, const std::function<SoundTime()>& now, const std::function<Look()>& look,
               const std::function<bool(SoundTime)>& waitUntil);

enum class Closing { Closed, Stuck, EndAsked };

// Waits until closed() holds, for `bound` at most.
Closing waitForClose(std::chrono::nanoseconds bound, const std::function<SoundTime()>& now,
                     const std::function<bool()>& closed, const std::function<bool(SoundTime)>& waitUntil);

}  // namespace morvaine
