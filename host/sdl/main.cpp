// The desktop game: start it, run it until it ends, and say in one line on
// standard error why when it can't go on.
#include <SDL.h>

#include <cstdio>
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
    // SDL's end would wait for a sound device that hangs.
    if (!morvaine::SdlSound::deviceLeftBehind()) SDL_Quit();
    return status;
}
