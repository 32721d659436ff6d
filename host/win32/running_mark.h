// The mark a running game holds: a named mutex, from start-up until the
// process ends however it ends. The installer and the uninstaller look for
// it before they change the game's files (packaging/windows/morvaine.nsi
// reads the name from the line below). In the Global namespace, so that a
// game running in another user's session counts too.
#pragma once

namespace morvaine {

inline constexpr wchar_t kRunningMarkName[] = L"Global\\Morvaine.Running";

// Takes the mark for the rest of the process; a game that can't take it
// plays all the same.
void holdRunningMark();

}  // namespace morvaine
