// Reading one regular file whole, as the platform allows. Each platform
// has its own file beside this one.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvaine {

// The bytes of the file at path, when it is a regular file of 1 to maxBytes
// bytes; nothing for anything else (a folder, a named pipe, a device, a file
// that can't be opened or read). Opening never waits for a writer. The file
// is read in parts; onPart, if given, is told the bytes read so far after
// each, so that a reading that still moves can be told from one that hangs.
std::optional<std::vector<unsigned char>> readRegularFile(const std::string& path, std::size_t maxBytes,
                                                          const std::function<void(std::size_t)>& onPart = {});

}  // namespace morvaine
