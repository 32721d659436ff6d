/*
 * Waits with ppoll on up to three descriptors against one fixed deadline; the eventfd wait is
 * built on the plain one.
 */
#include "host/sdl/news_wait.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace morvaine {

News waitForReadable(int fd, int signalFd, std::chrono::steady_clock::time_point deadline, int watchedFd,
                     const std::function<void()>& onReadable) {
    using namespace std::chrono;
    for (;;) {
        pollfd watched[3] = {{fd, POLLIN, 0}, {signalFd, POLLIN, 0}, {watchedFd, POLLIN, 0}};
        const auto left = std::max<long long>(0, duration_cast<nanoseconds>(deadline - steady_clock::now()).count());
        // With 1.5 s left: 1 s and 500000000 ns. A past deadline gives 0, one look without
        // blocking.
        const timespec timeout{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
        // A failed or interrupted ppoll also ends here, perhaps before the deadline.
        if (ppoll(watched, 3, &timeout, nullptr) <= 0) return News::None;
        // An ending signal wins over news that came with it.
        if (watched[1].revents != 0) return News::Signal;
        if (watched[0].revents != 0) return News::Some;
        if (onReadable) onReadable();
    }
}

News waitForNews(int wake, int signalFd, std::chrono::steady_clock::time_point deadline, int watchedFd,
                 const std::function<void()>& onReadable) {
    const News news = waitForReadable(wake, signalFd, deadline, watchedFd, onReadable);
    if (news != News::Some) return news;
    std::uint64_t count = 0;
    // The read resets the count, so several writes make one news.
    return ::read(wake, &count, sizeof count) > 0 ? News::Some : News::None;
}

bool signalled(int signalFd) {
    pollfd p{signalFd, POLLIN, 0};
    return signalFd >= 0 && ::poll(&p, 1, 0) > 0;
}

}  // namespace morvaine
