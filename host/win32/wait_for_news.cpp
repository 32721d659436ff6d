#include "host/win32/wait_for_news.h"

#include <algorithm>
#include <chrono>

namespace morvaine {

bool waitForNews(HANDLE news, SoundTime deadline, const std::function<bool()>& endAsked) {
    // Rounded up: a wait that ends early only looks again.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    MsgWaitForMultipleObjectsEx(1, &news, static_cast<DWORD>(std::max<long long>(left, 0)),
                                QS_SENDMESSAGE | QS_POSTMESSAGE | QS_KEY, 0);
    return !endAsked();
}

}  // namespace morvaine
