#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/runtime/regular_file.h"
#include "host/runtime/regular_file_posix.h"

namespace morvaine {

namespace {

// The most read at once.
constexpr std::size_t kPart = std::size_t{1} << 16;

// The descriptor of the file at path when it is a regular file of 1 to
// maxBytes bytes, with its size; -1 for anything else. Calls only open,
// fstat and close.
int openRegularFile(const char* path, std::size_t maxBytes, std::size_t& size) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<std::size_t>(st.st_size) <= maxBytes) {
        size = static_cast<std::size_t>(st.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

std::optional<std::vector<unsigned char>> readRegularFile(const std::string& path, std::size_t maxBytes,
                                                          const std::function<void(std::size_t)>& onPart) {
    std::size_t size = 0;
    const int fd = openRegularFile(path.c_str(), maxBytes, size);
    if (fd < 0) return std::nullopt;
    std::vector<unsigned char> bytes(size);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::min(bytes.size() - got, kPart));
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
        if (onPart) onPart(got);
    }
    ::close(fd);
    bytes.resize(got);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::size_t sendRegularFile(const char* path, std::size_t maxBytes, int socket, unsigned char tag) {
    std::size_t size = 0;
    const int fd = openRegularFile(path, maxBytes, size);
    if (fd < 0) return 0;
    unsigned char part[kFilePart];
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::read(fd, part, std::min(size - sent, sizeof part));
        if (n <= 0) break;
        iovec pieces[2] = {{&tag, 1}, {part, static_cast<std::size_t>(n)}};
        msghdr m{};
        m.msg_iov = pieces;
        m.msg_iovlen = 2;
        ssize_t w = 0;
        while ((w = ::sendmsg(socket, &m, MSG_NOSIGNAL)) < 0 && errno == EINTR) {}
        if (w <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return sent;
}

}  // namespace morvaine
