#include "host/runtime/sound_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace morvaine {

std::string hostPath(std::string_view rulesPath) {
    std::string path(rulesPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

namespace {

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

}  // namespace

std::vector<std::string> soundSearchPaths(std::string_view rulesPath, const std::string& programDir) {
    const std::string path = hostPath(rulesPath);
    if (programDir.empty() || path.starts_with('/')) return {path};
    const std::string dir = programDir.ends_with('/') ? programDir : programDir + '/';
    return {path, dir + path, dir + "../share/morvaine/" + path};
}

std::optional<std::vector<unsigned char>> readSoundFile(std::string_view rulesPath, const std::string& besideDir,
                                                        std::size_t maxBytes) {
    for (const std::string& path : soundSearchPaths(rulesPath, besideDir))
        if (auto bytes = readRegularFile(path, maxBytes)) return bytes;
    return std::nullopt;
}

}  // namespace morvaine
