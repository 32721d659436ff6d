/*
 * Turns script text into a list of timed key-downs and plays that list through a VirtualRun.
 * parseScript reads bounded lines, checks each word and stops at the first bad line, so replay
 * receives events already in time order. replay then moves the virtual clock forward from key-down
 * to key-down, pausing at the requested frame times, while a listener on the scene prints flag
 * changes as they happen. The clock must not be asked to go back, which is why frame times are
 * sorted and the end is never set before the current time.
 */
#include "replay.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "game/key_roles.h"
#include "host/runtime/virtual_run.h"
#include "host/shell/printable.h"

namespace morvaine {

namespace {

// Names are tried before numbers and must match exactly, case included. The lower limit is tested
// apart because parseWholeNumber knows only an upper one; thus 0 is refused. On failure code is
// left as it was.
bool parseKey(const std::string& word, std::uint16_t& code) {
    for (const KeyRoleInfo& k : kKeyRoles)
        if (k.keyName == word) {
            code = k.keyCode;
            return true;
        }
    std::uint64_t number = 0;
    if (!parseWholeNumber(word, kHighestKeyCode, number) || number < kLowestKeyCode) return false;
    code = static_cast<std::uint16_t>(number);
    return true;
}

// Built up in place: the same in one expression trips mingw-w64 GCC 12's
// -Wrestrict, a false alarm, in the Windows build of the libretro tests.
std::string quotedWord(std::string_view word) {
    std::string quoted(1, '"');
    quoted += printable(word);
    quoted += '"';
    return quoted;
}

enum class LineRead { Line, End, TooLong };

// One line into `line`, without its newline; at most kLongestScriptLine
// bytes are kept, and a longer line is only read up to the first byte over.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf& bytes = *in.rdbuf();
    for (;;) {
        const auto c = bytes.sbumpc();
        // A last line without a newline still counts as a line; the call after it reports the end.
        if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::End : LineRead::Line;
        if (c == '\n') return LineRead::Line;
        // Tested after the newline check, so a line of exactly 4096 bytes passes and the 4097th
        // byte makes it too long.
        if (line.size() == kLongestScriptLine) return LineRead::TooLong;
        line += std::char_traits<char>::to_char_type(c);
    }
}

// The frames are taken from the compositor when asked for; nothing is shown.
class FrameOnly final : public Screen {
    bool present(const Compositor&, const std::vector<Rect>&, std::string&) override { return true; }
};

}  // namespace

// The whole text must be used up, so "12x" and " 12" fail, as does a number too big for 64 bits;
// "007" is 7. value is written only on success.
bool parseWholeNumber(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    std::uint64_t parsed = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [p, ec] = std::from_chars(text.data(), end, parsed);
    if (ec != std::errc() || p != end || parsed > max) return false;
    value = parsed;
    return true;
}

std::string scriptKeyNames() {
    std::string names;
    for (const KeyRoleInfo& k : kKeyRoles) names += (names.empty() ? "" : ", ") + std::string(k.keyName);
    return names;
}

std::optional<std::vector<ScriptEvent>> parseScript(std::istream& in, std::string& error) {
    std::vector<ScriptEvent> events;
    std::string line;
    // Blank and comment lines are counted too, so the number in a message matches the line in the
    // file.
    for (int number = 1;; ++number) {
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        const LineRead read = readLine(in, line);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) return fail("longer than " + std::to_string(kLongestScriptLine) + " bytes");
        // Done before the comment is cut off, so a NUL inside a comment is refused as well.
        if (const std::size_t nul = line.find('\0'); nul != std::string::npos)
            return fail("a NUL (\\0) at byte " + std::to_string(nul + 1) + "; a script is text");
        std::istringstream words(line.substr(0, line.find('#')));
        std::string ms, key, shift, extra;
        if (!(words >> ms)) continue;
        ScriptEvent e{0, 0, 0};
        std::uint64_t mask = 0;
        if (!parseWholeNumber(ms, kLatestScriptMs, e.ms))
            return fail(quotedWord(ms) + " is not a time: whole milliseconds from 0 to " +
                        std::to_string(kLatestScriptMs));
        if (!(words >> key)) return fail("no key after the time");
        if (!parseKey(key, e.keyCode))
            return fail(quotedWord(key) + " is not a key: " + scriptKeyNames() + " or a virtual-key number from " +
                        std::to_string(kLowestKeyCode) + " to " + std::to_string(kHighestKeyCode));
        if (words >> shift) {
            if (!parseWholeNumber(shift, kHighestModifierMask, mask))
                return fail(quotedWord(shift) + " is not a modifier mask: 1 Shift, 2 Ctrl, 4 Alt, added up");
            e.shift = static_cast<std::uint16_t>(mask);
        }
        if (words >> extra) return fail(quotedWord(extra) + " after the modifier mask; '#' starts a comment");
        // Equal times are allowed and keep their order in the script.
        if (!events.empty() && e.ms < events.back().ms) return fail("times must not go back");
        events.push_back(e);
    }
    return events;
}

void replay(const std::vector<ScriptEvent>& events, const ReplayOptions& options, const ScenePictures& pictures,
            std::ostream& out, const FrameSink& frames) {
    VirtualRun run(pictures, options.soundMs);
    // Set before start() so that changes made while starting would be printed too.
    run.scene().setFlagListener([&](SetId set, int index, bool visible) {
        out << run.now() << (visible ? " show " : " hide ") << setName(set) << '(' << index << ")\n";
    });
    FrameOnly screen;
    std::string error;
    run.start(screen, error);  // a frame of the compositor's own can always be shown

    std::vector<std::uint64_t> frameTimes = options.frameTimes;
    std::sort(frameTimes.begin(), frameTimes.end());
    auto nextFrame = frameTimes.begin();
    const auto drawFramesUpTo = [&](std::uint64_t ms, bool inclusive) {
        // Before a key-down the comparison is strict: a frame and a key-down both at 1600 give the
        // frame after the key. The last call is inclusive, so a frame at the very end is drawn.
        for (; nextFrame != frameTimes.end() && (inclusive ? *nextFrame <= ms : *nextFrame < ms); ++nextFrame) {
            run.advanceTo(*nextFrame);
            if (frames) frames(*nextFrame, run.driver().compositor().frame());
        }
    };

    for (const ScriptEvent& e : events) {
        if (run.runtime().ended()) return;
        drawFramesUpTo(e.ms, false);
        run.keyAt(e.ms, e.keyCode, e.shift);
    }
    const std::uint64_t last = events.empty() ? 0 : events.back().ms;
    // An --until earlier than the clock is raised to the current time.
    const std::uint64_t until = std::max(options.until.value_or(last), run.now());
    if (run.runtime().ended()) return;
    drawFramesUpTo(until, true);
    // Ticks between the last frame and the end still have to run and report their changes.
    run.advanceTo(until);
}

}  // namespace morvaine
