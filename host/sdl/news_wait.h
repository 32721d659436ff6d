// Waiting for a descriptor (a helper's eventfd or pipe) or an ending signal,
// until a deadline, while the display's events are still read.
#pragma once

#include <chrono>
#include <functional>

namespace morvaine {

enum class News { Some, None, Signal };

// Waits until fd is readable (Some), the signals' descriptor is (Signal) or
// the deadline has come (None). The watched descriptor readable calls
// onReadable and the wait goes on. Nothing is read from fd.
News waitForReadable(int fd, int signalFd, std::chrono::steady_clock::time_point deadline, int watchedFd = -1,
                     const std::function<void()>& onReadable = {});

// The same for an eventfd, whose count is taken when it is readable.
News waitForNews(int wake, int signalFd, std::chrono::steady_clock::time_point deadline, int watchedFd = -1,
                 const std::function<void()>& onReadable = {});

// Whether an ending signal has come; -1: none is watched.
bool signalled(int signalFd);

}  // namespace morvaine
