// The game's command line: --help, --version and --scale N.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morvaine {

struct CommandLine {
    enum class Action { Play, Help, Version, Wrong };
    Action action = Action::Play;
    std::optional<int> scale;  // none: chosen from the screen's size
    std::string problem;       // for Wrong: what was wrong, in one line, what it quotes printable and cut
};

inline constexpr int kLargestScale = 16;

CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usage(const std::string& program);

}  // namespace morvaine
