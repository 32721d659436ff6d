#include "host/win32/running_mark.h"

#include <windows.h>

namespace morvaine {

void holdRunningMark() {
    // Never closed: Windows closes the handle when the process ends. A second
    // copy of the game opens the same mutex, and either one keeps it there.
    CreateMutexW(nullptr, FALSE, kRunningMarkName);
}

}  // namespace morvaine
