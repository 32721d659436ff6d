/*
 * Converts text in two calls, one to measure and one to fill, and finds the program's folder by
 * cutting the file name off its full path.
 */
#include "host/win32/program_folder.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace morvaine {

std::string utf8(std::wstring_view text) {
    // The Windows call treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    // A failed measurement gives 0, and so an empty string.
    std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring utf16(std::string_view text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string programFolder() {
    // Paths may be longer than MAX_PATH; the buffer grows until it fits.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        // A result equal to the buffer's size means the path was cut off; the buffer then doubles,
        // from 260 to 520 and on.
        if (n < name.size()) break;
        name.resize(name.size() * 2);
    }
    std::string path = utf8(name.data());
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t slash = path.rfind('/');
    // The slash is kept: C:/Games/a.exe gives C:/Games/, ready for a file name to follow.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace morvaine
