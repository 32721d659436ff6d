// Text from outside the game (an argument, an environment variable) as it
// may be echoed to a terminal: every byte but printable ASCII written as
// \xHH, so that no escape sequence reaches the terminal, and cut to a
// length a line can hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvaine {

inline constexpr std::size_t kMostEchoed = 40;

// At most `most` bytes of text, shown so; "..." follows when more was cut.
std::string printable(std::string_view text, std::size_t most = kMostEchoed);

}  // namespace morvaine
