// The Windows game: the shared main (host/shell/desktop_main.h) on Win32,
// its words where a windowed program's go (console_text.h).
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "host/shell/desktop_main.h"
#include "host/win32/console_text.h"
#include "host/win32/program_folder.h"
#include "host/win32/running_mark.h"
#include "host/win32/version.h"
#include "host/win32/wave_sound.h"
#include "host/win32/win32_game.h"

namespace {

std::vector<std::string> arguments() {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!list) return args;
    for (int i = 1; i < count; ++i) args.push_back(morvaine::utf8(list[i]));
    LocalFree(list);
    return args;
}

class ConsoleTerminal final : public morvaine::Terminal {
public:
    bool out(const std::string& text, std::string& /*why*/) override {
        morvaine::sayText(text, morvaine::TextKind::Out);
        return true;
    }
    void error(const std::string& text) override { morvaine::sayText(text, morvaine::TextKind::Error); }
    void notice(const std::string& text) override { morvaine::sayText(text, morvaine::TextKind::Notice); }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    morvaine::holdRunningMark();
    ConsoleTerminal terminal;
    const int status = morvaine::desktopMain(
        arguments(), {MORVAINE_VERSION, terminal, [] { return std::make_unique<morvaine::Win32Game>(); }});
    // A sound device that hangs would hang the DLLs' and the C runtime's
    // end too: the program ends here, at once.
    if (morvaine::WaveSound::deviceLeftBehind()) TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    return status;
}
