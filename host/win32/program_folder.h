// The folder the program was started from, and text between Windows' UTF-16
// and the UTF-8 the core's paths are written in.
#pragma once

#include <string>
#include <string_view>

namespace morvaine {

std::string utf8(std::wstring_view text);
std::wstring utf16(std::string_view text);

// The program's own folder in UTF-8, with '/' between its parts and at the
// end; empty when it can't be known.
std::string programFolder();

}  // namespace morvaine
