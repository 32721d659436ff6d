/*
 * Tries the places for a text in turn and stops at the first that takes it, with writeAll fitting
 * the encoding to the kind of handle.
 */
#include "host/win32/console_text.h"

#include <windows.h>

#include "host/win32/program_folder.h"

namespace morvaine {

namespace {

bool leadsSomewhere(HANDLE h) { return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN; }

bool writeAll(HANDLE h, const std::string& text) {
    DWORD mode = 0;
    // Fails on a file or a pipe, which then gets the UTF-8 bytes as they are.
    if (GetConsoleMode(h, &mode)) {  // a console takes UTF-16
        const std::wstring wide = utf16(text);
        DWORD written = 0;
        return WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    }
    DWORD written = 0;
    // A short write counts as a failure, so sayText goes on to the next place.
    return WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

}  // namespace

void sayText(const std::string& text, TextKind kind) {
    const DWORD which = kind == TextKind::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    HANDLE h = GetStdHandle(which);
    if (leadsSomewhere(h) && writeAll(h, text)) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // Opened by name, since the standard handles need not lead to the console just attached.
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool written = console != INVALID_HANDLE_VALUE && writeAll(console, text);
        if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
        // A process can be attached to only one console, so this one is let go for the next call
        // to attach again.
        FreeConsole();
        if (written) return;
    }
    if (kind == TextKind::Notice) return;
    MessageBoxW(nullptr, utf16(text).c_str(), L"Morvaine",
                MB_OK | (kind == TextKind::Out ? MB_ICONINFORMATION : MB_ICONERROR));
}

}  // namespace morvaine
