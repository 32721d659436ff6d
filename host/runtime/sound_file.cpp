/*
 * Turns a path from the rules into the places to look, and reads the first that yields a file.
 */
#include "host/runtime/sound_file.h"

#include <algorithm>

#include "host/runtime/regular_file.h"

namespace morvaine {

std::string hostPath(std::string_view rulesPath) {
    std::string path(rulesPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::vector<std::string> soundSearchPaths(std::string_view rulesPath, const std::string& programDir) {
    const std::string path = hostPath(rulesPath);
    if (programDir.empty() || path.starts_with('/')) return {path};
    const std::string dir = programDir.ends_with('/') ? programDir : programDir + '/';
    // With programDir "/opt/bin", "audio\move.wav" is tried as "audio/move.wav",
    // "/opt/bin/audio/move.wav" and "/opt/bin/../share/morvaine/audio/move.wav".
    return {path, dir + path, dir + "../share/morvaine/" + path};
}

std::optional<std::vector<unsigned char>> readSoundFile(std::string_view rulesPath, const std::string& besideDir,
                                                        std::size_t maxBytes) {
    // A file that is too large or unreadable doesn't end the search; the next place is tried.
    for (const std::string& path : soundSearchPaths(rulesPath, besideDir))
        if (auto bytes = readRegularFile(path, maxBytes)) return bytes;
    return std::nullopt;
}

}  // namespace morvaine
