// Outside text as it is echoed to a terminal: printable ASCII as it is,
// every other byte and the backslash as \xHH, cut after a number of bytes
// with "..." to say so.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "host/shell/printable.h"

namespace morvaine {
namespace {

// Runs printable over a table of texts, each with a byte limit and the exact result expected. The
// rows cover control bytes, bytes above 0x7f, the backslash and the cut at the limit.
struct EchoCase {
    const char* what;
    // A std::string and not a C string, so that a row can hold a NUL byte; the ANul row passes the
    // length 3 for that reason.
    std::string text;
    std::size_t most;
    std::string shown;
};

void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.what; }

class Printable : public ::testing::TestWithParam<EchoCase> {};

TEST_P(Printable, ShowsTheTextSafely) {
    const EchoCase& c = GetParam();
    EXPECT_EQ(printable(c.text, c.most), c.shown);
}

// The backslash is escaped as \x5c so that literal text such as \x41 can't be taken for an escaped
// byte. The limit counts bytes of input: four control bytes with a limit of 2 give two escapes of
// four characters and "...", 11 characters in all. A text of exactly the limit, 40 bytes, gets no
// dots; one of 41 does.
INSTANTIATE_TEST_SUITE_P(
    Texts, Printable,
    ::testing::Values(EchoCase{"Empty", "", kMostEchoed, ""},
                      EchoCase{"PlainAscii", "DISPLAY=:0 ok ~{}", kMostEchoed, "DISPLAY=:0 ok ~{}"},
                      EchoCase{"SpaceAndTilde", " ~", kMostEchoed, " ~"},
                      EchoCase{"Escape", "\x1b]0;title\a", kMostEchoed, "\\x1b]0;title\\x07"},
                      EchoCase{"NewlineAndTab", "a\nb\tc\r", kMostEchoed, "a\\x0ab\\x09c\\x0d"},
                      EchoCase{"Delete", "\x7f", kMostEchoed, "\\x7f"},
                      EchoCase{"Backslash", "a\\x41", kMostEchoed, "a\\x5cx41"},
                      EchoCase{"ANul", std::string("a\0b", 3), kMostEchoed, "a\\x00b"},
                      EchoCase{"Utf8", "caf\xc3\xa9", kMostEchoed, "caf\\xc3\\xa9"},
                      EchoCase{"HighByte", "\xff", kMostEchoed, "\\xff"},
                      EchoCase{"JustTheMost", std::string(40, 'x'), kMostEchoed, std::string(40, 'x')},
                      EchoCase{"OneMoreThanTheMost", std::string(41, 'x'), kMostEchoed, std::string(40, 'x') + "..."},
                      EchoCase{"CutCountsBytesNotShownCharacters", "\x01\x02\x03\x04", 2, "\\x01\\x02..."},
                      EchoCase{"NothingKept", "abc", 0, "..."}),
    [](const ::testing::TestParamInfo<EchoCase>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace morvaine
