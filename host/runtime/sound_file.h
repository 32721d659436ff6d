// Finding and reading the sound file the rules name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvaine {

// The largest sound file read.
inline constexpr std::size_t kLargestSoundFile = 16u << 20;

// The rules write paths with backslashes ("audio\move.wav"); here the
// separator is '/'.
std::string hostPath(std::string_view rulesPath);

// Where a relative path is looked for, in order: the current folder, as
// the game has always done; beside the program, in programDir; then in
// ../share/morvaine/ from programDir, where an install tree keeps it, made
// with any prefix and moved anywhere. An absolute path is looked for only
// where it names.
std::vector<std::string> soundSearchPaths(std::string_view rulesPath, const std::string& programDir);

// The bytes of the file, from the first place of soundSearchPaths that
// holds one. Only a regular file of at most
// maxBytes is read, and reading never blocks: a folder, a named pipe or a
// device gives nothing.
std::optional<std::vector<unsigned char>> readSoundFile(std::string_view rulesPath, const std::string& besideDir,
                                                        std::size_t maxBytes = kLargestSoundFile);

}  // namespace morvaine
