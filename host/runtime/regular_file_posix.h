// What the POSIX reading of a regular file offers beyond regular_file.h: the
// same file's bytes sent to a socket by calls a forked child of a program
// with threads may make (open, fstat, read, sendmsg and close only; nothing
// allocates), so that a reading that hangs can be left to a process of its
// own.
#pragma once

#include <cstddef>

namespace morvaine {

// The most bytes of the file in one message.
inline constexpr std::size_t kFilePart = 16384;

// Sends the bytes of the file at path to the socket, under the same
// conditions as readRegularFile, in messages (a SOCK_SEQPACKET socket keeps
// each whole) of the byte `tag` followed by at most kFilePart bytes of the
// file; returns how many of the file's bytes it sent (0: nothing to read
// there). Stops at a failed send (the reader has gone).
std::size_t sendRegularFile(const char* path, std::size_t maxBytes, int socket, unsigned char tag);

}  // namespace morvaine
