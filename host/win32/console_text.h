// Where a windowed program's words go: to standard output or error when
// they lead somewhere (a pipe, a file), else to the console of the program
// that started it, else to a message box; a notice, which the game goes on
// after, to no box.
#pragma once

#include <string>

namespace morvaine {

enum class TextKind { Out, Error, Notice };

void sayText(const std::string& text, TextKind kind);

}  // namespace morvaine
