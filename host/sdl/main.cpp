// The desktop game: read the command line, start the game, run it until it
// ends, and say in one line on standard error why when it can't go on.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/sdl/sdl_game.h"
#include "host/sdl/version.h"
#include "host/shell/command_line.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "morvaine: %s\n", message.c_str());
    return 1;
}

// Prints the help or version text; a text that could not all be written
// (a full disk, a closed pipe) ends with status 1.
int print(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    return fail(std::string("can't write to standard output: ") + std::strerror(errno));
}

int run(const morvaine::CommandLine& line) {
    morvaine::SdlGame game;
    std::string error;
    if (!game.start(line.scale, error)) return fail(error);
    const int status = game.loop(error);
    return status == 0 ? 0 : fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    using morvaine::CommandLine;
    const std::string program = "morvaine";
    const CommandLine line = morvaine::parseCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
    switch (line.action) {
    case CommandLine::Action::Help: return print(morvaine::usage(program));
    case CommandLine::Action::Version: return print("morvaine " MORVAINE_VERSION "\n");
    case CommandLine::Action::Wrong:
        std::fprintf(stderr, "morvaine: %s\n%s", line.problem.c_str(), morvaine::usage(program).c_str());
        return 2;
    case CommandLine::Action::Play: break;
    }
    const int status = run(line);
    if (morvaine::SdlSound::deviceLeftBehind()) {
        // A sound device hangs: SDL's end would wait for it, and so would
        // the flushing of every open stream at exit (SDL's disk driver
        // writes through one). Only the game's own are flushed.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    SDL_Quit();
    return status;
}
