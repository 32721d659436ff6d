// Replays a script of timed key-downs through the real game core on the
// virtual clock, and reports every change of a sprite's visible flag with
// its time, in the order the handlers made them:
//
//   1600 show Fish1(1)
//
// A script has one key-down a line: the milliseconds since start, then a
// key name (scriptKeyNames()) or a virtual-key number, and an optional
// modifier mask (1 Shift, 2 Ctrl, 4 Alt). Blank lines are skipped, and '#'
// starts a comment, on a line of its own or after a key. Lines must come in
// time order. A key-down in the same millisecond as a due tick comes after
// the tick, as in the virtual run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene.h"

namespace morvaine {

// The latest time a script or the command line may name: a day of play.
inline constexpr std::uint64_t kLatestScriptMs = 24ull * 60 * 60 * 1000;
// The longest script line read, in bytes without its newline: a longer one
// is refused rather than read into memory without end (/dev/zero through a
// pipe).
inline constexpr std::size_t kLongestScriptLine = 4096;
// Virtual-key numbers, and the modifier masks of Shift, Ctrl and Alt.
inline constexpr std::uint64_t kLowestKeyCode = 1;
inline constexpr std::uint64_t kHighestKeyCode = 254;
inline constexpr std::uint64_t kHighestModifierMask = 7;

struct ScriptEvent {
    std::uint64_t ms;
    std::uint16_t keyCode;
    std::uint16_t shift;
};

// A whole number written in decimal digits and nothing else, at most max.
bool parseWholeNumber(std::string_view text, std::uint64_t max, std::uint64_t& value);

// The key names a script may use, "Esc, F1, ...".
std::string scriptKeyNames();

// Returns the events, or nothing with a message naming the bad line
// ("line 3: ..."): a line over kLongestScriptLine, one with a NUL (named
// \0), or one that says no key-down. What it quotes of a word is printable
// and cut (host/shell/printable.h).
std::optional<std::vector<ScriptEvent>> parseScript(std::istream& in, std::string& error);

struct ReplayOptions {
    std::uint64_t soundMs = 0;              // how long each sound plays
    std::optional<std::uint64_t> until;     // run to here; by default to the last key-down
    std::vector<std::uint64_t> frameTimes;  // draw the frame as it stands at each of these times
};

// The frame drawn at `ms`, 0xFFRRGGBB pixels, kClientWidth to a row.
using FrameSink = std::function<void(std::uint64_t ms, const std::vector<std::uint32_t>& frame)>;

// Runs the script; writes the flag changes to out and hands each frame asked
// for to frames. Stops early when the game ends (Esc).
void replay(const std::vector<ScriptEvent>& events, const ReplayOptions& options, const ScenePictures& pictures,
            std::ostream& out, const FrameSink& frames = {});

}  // namespace morvaine
