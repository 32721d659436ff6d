// Finding and reading the sound file the rules name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvaine {

// The rules write paths with backslashes ("audio\move.wav"); here the
// separator is '/'.
std::string hostPath(std::string_view rulesPath);

// The bytes of the file, looked for in the current folder and then in
// besideDir (the executable's folder). Only a regular file of at most
// maxBytes is read, and reading never blocks: a folder, a named pipe or a
// device gives nothing.
std::optional<std::vector<unsigned char>> readSoundFile(std::string_view rulesPath, const std::string& besideDir,
                                                        std::size_t maxBytes = 16u << 20);

}  // namespace morvaine
