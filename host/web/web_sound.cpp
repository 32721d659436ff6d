#include "host/web/web_sound.h"

#include <emscripten.h>

#include <string>

#include "host/runtime/sound_file.h"

namespace morvaine {

namespace {

// The page's player (page/sound.js) fetches the file by its path relative to
// the page, as the desktop game reads it relative to its folder.
EM_ASYNC_JS(void, playOnPage, (const char* path), { await Module.morvaineSound.playAndWait(UTF8ToString(path)); });

}  // namespace

void WebSound::playAndWait(std::string_view path) { playOnPage(hostPath(path).c_str()); }

}  // namespace morvaine
