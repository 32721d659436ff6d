#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/runtime/regular_file.h"

namespace morvaine {

std::optional<std::vector<unsigned char>> readRegularFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::vector<unsigned char>> result;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<std::size_t>(st.st_size) <= maxBytes) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        if (!bytes.empty()) result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

}  // namespace morvaine
