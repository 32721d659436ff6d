// How a test starts a program this build made. A build for another machine
// (arm64, cross-built on amd64) runs its programs through the emulator it
// was configured with (CMAKE_CROSSCOMPILING_EMULATOR, given to the tests as
// MORVAINE_EMULATOR: its words separated by spaces, empty for a native
// build), since this machine can't start them by their path.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#ifndef MORVAINE_EMULATOR
#define MORVAINE_EMULATOR ""
#endif

namespace morvaine::test_support {

inline std::vector<std::string> emulator() {
    std::vector<std::string> words;
    std::istringstream in(MORVAINE_EMULATOR);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

inline bool underEmulator() { return !emulator().empty(); }

// The argv that runs the program with these arguments.
inline std::vector<std::string> builtProgramCommand(const std::string& program,
                                                    const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv = emulator();
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// The same as a line for the shell (std::system), each word quoted.
inline std::string builtProgramShellCommand(const std::string& program, const std::vector<std::string>& args = {}) {
    std::string line;
    for (const std::string& word : builtProgramCommand(program, args)) {
        std::string quoted = "'";
        for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += (line.empty() ? "" : " ") + quoted + "'";
    }
    return line;
}

}  // namespace morvaine::test_support
