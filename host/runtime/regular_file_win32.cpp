// Windows: the file is opened through the wide API and read as bytes.
// There is no text mode here: a 0x1A byte or a CR LF pair is read as it is.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "host/runtime/regular_file.h"

namespace morvaine {
namespace {

// The most read at once.
constexpr std::size_t kPart = std::size_t{1} << 16;

// The path as UTF-16, for the wide API; empty when it isn't valid UTF-8.
std::wstring widePath(const std::string& path) {
    if (path.empty() || path.size() > static_cast<std::size_t>(INT_MAX)) return {};
    const int length = static_cast<int>(path.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, nullptr, 0);
    if (wideLength <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, wide.data(), wideLength) != wideLength)
        return {};
    return wide;
}

// A file on a disk, not a folder: pipes, consoles and devices are not.
bool isRegularFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::optional<std::vector<unsigned char>> readRegularFile(const std::string& path, std::size_t maxBytes,
                                                          const std::function<void(std::size_t)>& onPart) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) return std::nullopt;
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder doesn't open. A named pipe
    // opens at once or fails at once (busy or absent): nothing waits.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::vector<unsigned char>> result;
    LARGE_INTEGER size{};
    if (isRegularFile(file) && GetFileSizeEx(file, &size) != 0 && size.QuadPart > 0 &&
        static_cast<unsigned long long>(size.QuadPart) <= maxBytes) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size.QuadPart));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const auto chunk = static_cast<DWORD>(std::min(bytes.size() - got, kPart));
            DWORD read = 0;
            if (ReadFile(file, bytes.data() + got, chunk, &read, nullptr) == 0 || read == 0) break;
            got += read;
            if (onPart) onPart(got);
        }
        bytes.resize(got);
        if (!bytes.empty()) result = std::move(bytes);
    }
    CloseHandle(file);
    return result;
}

}  // namespace morvaine
