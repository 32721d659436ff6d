#include "replay.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "game/key_roles.h"
#include "host/runtime/virtual_run.h"

namespace morvaine {

namespace {

template <typename T>
bool parseNumber(const std::string& word, T& value) {
    const char* end = word.data() + word.size();
    const auto [p, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && p == end;
}

bool parseKey(const std::string& word, std::uint16_t& code) {
    for (const KeyRoleInfo& k : kKeyRoles)
        if (k.keyName == word) {
            code = k.keyCode;
            return true;
        }
    return parseNumber(word, code);
}

// The frames are taken from the compositor when asked for; nothing is shown.
class FrameOnly final : public Screen {
    bool present(const Compositor&, const std::vector<Rect>&, std::string&) override { return true; }
};

}  // namespace

std::optional<std::vector<ScriptEvent>> parseScript(std::istream& in, std::string& error) {
    std::vector<ScriptEvent> events;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string ms, key, shift, extra;
        if (!(words >> ms) || ms.starts_with('#')) continue;
        ScriptEvent e{0, 0, 0};
        const bool ok = (words >> key) && parseNumber(ms, e.ms) && parseKey(key, e.keyCode) &&
                        (!(words >> shift) || parseNumber(shift, e.shift)) && !(words >> extra);
        if (!ok) {
            error = "line " + std::to_string(number) + ": expected milliseconds, a key and an optional modifier mask";
            return std::nullopt;
        }
        if (!events.empty() && e.ms < events.back().ms) {
            error = "line " + std::to_string(number) + ": times must not go back";
            return std::nullopt;
        }
        events.push_back(e);
    }
    return events;
}

void replay(const std::vector<ScriptEvent>& events, const ReplayOptions& options, const ScenePictures& pictures,
            std::ostream& out, const FrameSink& frames) {
    VirtualRun run(pictures, options.soundMs);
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
    const std::uint64_t until = std::max(options.until.value_or(last), run.now());
    if (run.runtime().ended()) return;
    drawFramesUpTo(until, true);
    run.advanceTo(until);
}

}  // namespace morvaine
