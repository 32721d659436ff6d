// The program's main, shared by the desktop and the Windows programs: the
// command line read, --help and --version printed, a wrong line answered
// with what is wrong and the usage, else the game started and run until it
// ends, with one line on why when it can't go on. Exit statuses: 0; 1 when
// the game can't go on or the help can't be written; 2 for a wrong line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/shell/desktop_host.h"

namespace morvaine {

struct DesktopProgram {
    std::string version;  // "1.2.3"
    Terminal& terminal;
    // The host, made only when the game is to be played.
    std::function<std::unique_ptr<DesktopHost>()> makeHost;
};

int desktopMain(const std::vector<std::string>& args, const DesktopProgram& program);

}  // namespace morvaine
