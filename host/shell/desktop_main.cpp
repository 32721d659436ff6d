/*
 * Turns the parsed command line into an exit status. Help and version text go through print, which
 * ends in fail when the write fails; a game that can't start, or whose loop returns non-zero, ends
 * in fail too, so status 1 comes with a message on the terminal. A host is made on the Play path
 * alone, so the other actions never touch a display.
 */
#include "host/shell/desktop_main.h"

#include "host/shell/command_line.h"
#include "host/shell/desktop_game.h"

namespace morvaine {

namespace {

constexpr const char* kProgram = "morvaine";

int fail(Terminal& terminal, const std::string& message) {
    terminal.error(std::string(kProgram) + ": " + message + "\n");
    return 1;
}

int print(Terminal& terminal, const std::string& text) {
    std::string why;
    return terminal.out(text, why) ? 0 : fail(terminal, why);
}

// The host outlives the game that runs on it.
int play(const CommandLine& line, const DesktopProgram& program) {
    const std::unique_ptr<DesktopHost> host = program.makeHost();
    DesktopGame game(*host, program.terminal);
    std::string error;
    if (!game.start(line.scale, error)) return fail(program.terminal, error);
    return game.loop(error) == 0 ? 0 : fail(program.terminal, error);
}

}  // namespace

int desktopMain(const std::vector<std::string>& args, const DesktopProgram& program) {
    const CommandLine line = parseCommandLine(args);
    switch (line.action) {
    case CommandLine::Action::Help: return print(program.terminal, usage(kProgram));
    case CommandLine::Action::Version:
        return print(program.terminal, std::string(kProgram) + " " + program.version + "\n");
    case CommandLine::Action::Wrong:
        // Not sent through fail: the usage has to follow the problem, and the status is 2 instead
        // of 1.
        program.terminal.error(std::string(kProgram) + ": " + line.problem + "\n" + usage(kProgram));
        return 2;
    case CommandLine::Action::Play: break;
    }
    return play(line, program);
}

}  // namespace morvaine
