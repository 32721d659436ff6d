// What the POSIX reading of a regular file offers beyond regular_file.h: the
// same file's bytes copied to a descriptor by calls a forked child of a
// program with threads may make (open, fstat, read, write and close only;
// nothing allocates), so that a reading that hangs can be left to a process
// of its own.
#pragma once

#include <cstddef>

namespace morvaine {

// Writes the bytes of the file at path to toFd, under the same conditions
// as readRegularFile; returns how many it wrote (0: nothing to read there).
// Stops at a failed write (the reader has gone).
std::size_t copyRegularFile(const char* path, std::size_t maxBytes, int toFd);

}  // namespace morvaine
