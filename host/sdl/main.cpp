// The desktop game: start it, run it until it ends, and say in one line on
// standard error why when it can't go on.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/sdl/sdl_game.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "morvaine: %s\n", message.c_str());
    return 1;
}

int run() {
    morvaine::SdlGame game;
    std::string error;
    if (!game.start(error)) return fail(error);
    const int status = game.loop(error);
    return status == 0 ? 0 : fail(error);
}

}  // namespace

int main(int, char**) {
    const int status = run();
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
