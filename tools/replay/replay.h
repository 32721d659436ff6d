// Replays a script of timed key-downs through the real game core on the
// virtual clock, and reports every change of a sprite's visible flag with
// its time, in the order the handlers made them:
//
//   1600 show Fish1(1)
//
// A script has one key-down a line: the milliseconds since start, then a
// key name (Esc, F1, F2, Left, Right) or a virtual-key number, and an
// optional modifier mask (1 Shift, 2 Ctrl, 4 Alt). Blank lines and lines
// starting with '#' are skipped. Lines must come in time order.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scene/scene.h"

namespace morvaine {

struct ScriptEvent {
    std::uint64_t ms;
    std::uint16_t keyCode;
    std::uint16_t shift;
};

// Returns the events, or nothing with a message naming the bad line.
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
