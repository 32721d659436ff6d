/*
 * Builds the echo byte by byte, escaping the backslash as well, so that a literal \x41 in the text
 * can't be mistaken for an escaped byte.
 */
#include "host/shell/printable.h"

namespace morvaine {

std::string printable(std::string_view text, std::size_t most) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < most; ++i) {
        // Unsigned, so that c >> 4 is an index from 0 to 15 for bytes above 0x7f too.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    if (text.size() > most) out += "...";
    return out;
}

}  // namespace morvaine
