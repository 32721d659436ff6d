// How long every host that plays on a sound device waits for it: it gives
// the device up when it takes no samples for kStalledDevice, or is not open
// after kOpeningDevice (a sound server may be slow to answer an open).
#pragma once

#include <chrono>

namespace morvaine {

inline constexpr std::chrono::milliseconds kStalledDevice{500};
inline constexpr std::chrono::milliseconds kOpeningDevice{1000};

}  // namespace morvaine
