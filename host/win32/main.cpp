// The Windows game: read the command line, start the game, run it until it
// ends, and say why when it can't go on.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <string>
#include <vector>

#include "host/shell/command_line.h"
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

int fail(const std::string& message) {
    morvaine::sayText("morvaine: " + message + "\n", morvaine::TextKind::Error);
    return 1;
}

int play(const morvaine::CommandLine& line) {
    morvaine::Win32Game game;
    std::string error;
    if (!game.start(line.scale, error)) return fail(error);
    const int status = game.loop(error);
    return status == 0 ? 0 : fail(error);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    morvaine::holdRunningMark();
    using morvaine::CommandLine;
    using morvaine::TextKind;
    const std::string program = "morvaine";
    const CommandLine line = morvaine::parseCommandLine(arguments());
    switch (line.action) {
    case CommandLine::Action::Help: morvaine::sayText(morvaine::usage(program), TextKind::Out); return 0;
    case CommandLine::Action::Version: morvaine::sayText("morvaine " MORVAINE_VERSION "\n", TextKind::Out); return 0;
    case CommandLine::Action::Wrong:
        morvaine::sayText("morvaine: " + line.problem + "\n" + morvaine::usage(program), TextKind::Error);
        return 2;
    case CommandLine::Action::Play: break;
    }
    const int status = play(line);
    // A sound device that hangs would hang the DLLs' and the C runtime's
    // end too: the program ends here, at once.
    if (morvaine::WaveSound::deviceLeftBehind()) TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    return status;
}
