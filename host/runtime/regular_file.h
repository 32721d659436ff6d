// Reading one regular file whole, as the platform allows. Each platform
// has its own file beside this one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace morvaine {

// The bytes of the file at path, when it is a regular file of 1 to maxBytes
// bytes; nothing for anything else (a folder, a named pipe, a device, a file
// that can't be opened or read). Opening never waits for a writer.
std::optional<std::vector<unsigned char>> readRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace morvaine
