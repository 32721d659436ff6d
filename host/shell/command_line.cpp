/*
 * Turns the arguments into one action, reading them from left to right. The first help, version or
 * faulty argument settles the result at once; otherwise the action stays Play, with the scale if
 * one was given. Text quoted from the user goes through printable before it enters a message.
 */
#include "host/shell/command_line.h"

#include <charconv>

#include "host/shell/printable.h"

namespace morvaine {

namespace {

// The whole text must be the number: "3x" stops before the end, " 3" and "+3" don't parse, and a
// value too large for int sets ec. "-1" does parse, and is left to the caller's range check.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

CommandLine wrong(std::string problem) { return {CommandLine::Action::Wrong, std::nullopt, std::move(problem)}; }

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // What follows isn't looked at: "--help --bogus" gives help, "--bogus --help" an error.
        if (arg == "--help" || arg == "-h") return {CommandLine::Action::Help, std::nullopt, ""};
        if (arg == "--version") return {CommandLine::Action::Version, std::nullopt, ""};
        if (arg == "--scale" || arg.starts_with("--scale=")) {
            std::string value;
            if (arg == "--scale") {
                if (i + 1 == args.size())
                    return wrong("--scale needs a whole number from 1 to " + std::to_string(kLargestScale));
                // The next argument is taken as the value whatever it looks like, so "--scale
                // --help" is reported as a bad scale.
                value = args[++i];
            } else {
                value = arg.substr(std::string("--scale=").size());
            }
            const std::optional<int> n = wholeNumber(value);
            if (!n || *n < 1 || *n > kLargestScale)
                return wrong("--scale takes a whole number from 1 to " + std::to_string(kLargestScale) + ", not '" +
                             printable(value) + "'");
            // A repeated --scale replaces the earlier one, once both are valid.
            line.scale = *n;
            continue;
        }
        return wrong(arg.starts_with('-') ? "unknown option '" + printable(arg) + "'"
                                          : "unexpected argument '" + printable(arg) + "'");
    }
    return line;
}

std::string usage(const std::string& program) {
    return "usage: " + program +
           " [--scale N] [--help] [--version]\n"
           "Carry the parcels over the turtles' backs: Left and Right move the\n"
           "porter, F1 or F2 starts play, Esc quits.\n"
           "  --scale N   draw each of the game's pixels as N x N (1 to " +
           std::to_string(kLargestScale) +
           "); by default\n"
           "              the largest that keeps the window within 3/5 of the screen\n"
           "  --help      print this and end\n"
           "  --version   print the game's version and end\n";
}

}  // namespace morvaine
