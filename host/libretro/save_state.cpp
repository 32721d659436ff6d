/*
 * Turns a SavedGame into a fixed run of bytes and back. walk() names the fields once, and Writer,
 * Reader and Sizer each go through it, so that size, writing and reading agree on the layout.
 * readSavedGame() checks size, magic and version before it walks, then tests the values against
 * each other and against the sound, and hands out a state after all of that has passed.
 */
#include "host/libretro/save_state.h"

#include <cstring>
#include <vector>

#include "game/key_roles.h"

namespace morvaine {

namespace {

constexpr unsigned char kMagic[4] = {'M', 'R', 'V', 'N'};
// Has to change whenever walk() or a field's width does: a state of the same size but another
// order would otherwise be read into the wrong fields.
constexpr std::uint32_t kVersion = 1;

// Writes each field's bytes at the cursor.
struct Writer {
    std::span<unsigned char> out;
    std::size_t at = 0;
    // Low byte first by shifting, whatever the machine's own order: 0x0102 with n = 2 goes out as
    // 02 01. The span must have room for n more bytes.
    void bytes(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out[at++] = static_cast<unsigned char>(v >> (8 * i));
    }
    template <typename T>
    void field(T& v) {
        bytes(static_cast<std::uint64_t>(v), sizeof(T));
    }
    // For its exact type a plain overload is preferred to the template; -1 goes out as FF FF.
    void field(std::int16_t& v) { bytes(static_cast<std::uint16_t>(v), 2); }
    void field(bool& v) { bytes(v ? 1 : 0, 1); }
};

// Reads each field's bytes at the cursor; a flag other than 0 or 1 spoils it.
struct Reader {
    std::span<const unsigned char> in;
    std::size_t at = 0;
    bool good = true;
    std::uint64_t bytes(int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(in[at++]) << (8 * i);
        return v;
    }
    template <typename T>
    void field(T& v) {
        v = static_cast<T>(bytes(sizeof(T)));
    }
    // Back through the unsigned type: FF FF is 65535, then -1.
    void field(std::int16_t& v) { v = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes(2))); }
    void field(bool& v) {
        const std::uint64_t b = bytes(1);
        // Once false it stays false, and the walk goes on to its end; readSavedGame() looks at it
        // afterwards.
        good = good && b <= 1;
        v = b == 1;
    }
};

// Counts the bytes.
struct Sizer {
    std::size_t at = 0;
    template <typename T>
    void field(T&) {
        // Has to match what Writer puts out, where a bool is one byte.
        at += sizeof(T);
    }
};

// The one layout, after the magic and the version, that all three walk.
template <typename Io>
void walk(Io& io, SavedGame& g) {
    io.field(g.frame);
    io.field(g.clockMs);
    io.field(g.ended);
    GameState& s = g.state;
    // The order here is the byte order in the state: 18 values of two bytes, 36 in all.
    for (std::int16_t* v : {&s.GameOn, &s.Busy, &s.Position, &s.Carrying, &s.StepRight, &s.StepLeft, &s.HandOver,
                            &s.FishPos1, &s.FishPos2, &s.FishPos3, &s.FishPos4, &s.FishPos5, &s.FishActive1,
                            &s.FishActive2, &s.FishActive3, &s.FishActive4, &s.FishActive5, &s.LoopIndex})
        io.field(*v);
    for (TimerBank::Slot& t : g.timers) {
        io.field(t.on);
        io.field(t.idle);
        io.field(t.due);
    }
    for (bool& f : g.liveFlags) io.field(f);
    for (bool& f : g.shownFlags) io.field(f);
    io.field(g.holding);
    io.field(g.soundFrame);
    io.field(g.padHeld);
    io.field(g.keysHeld);
    io.field(g.waitingCount);
    // All slots are written, used or not, which keeps the size fixed.
    for (WaitingKey& k : g.waiting) {
        io.field(k.ms);
        io.field(k.keyCode);
        io.field(k.shift);
    }
}

constexpr std::size_t kHeader = sizeof kMagic + sizeof kVersion;

bool within(std::int16_t v, int lowest, int highest) { return v >= lowest && v <= highest; }

// The rules' record as the rules can leave it.
bool stateInRange(const GameState& s) {
    for (std::int16_t flag : {s.GameOn, s.Busy, s.Carrying, s.StepRight, s.StepLeft, s.HandOver, s.FishActive1,
                              s.FishActive2, s.FishActive3, s.FishActive4, s.FishActive5})
        if (!within(flag, 0, 1)) return false;
    for (std::int16_t pos : {s.FishPos1, s.FishPos2, s.FishPos3, s.FishPos4, s.FishPos5})
        if (!within(pos, 0, 6)) return false;
    return within(s.Position, 0, 12) && within(s.LoopIndex, 0, 13);
}

bool inRange(const SavedGame& g, std::size_t soundFrames, std::uint64_t soundMs) {
    // The limit is tested first, so that the multiplication by 1000 in frameMs() can't overflow.
    if (g.frame > kLatestFrame || !stateInRange(g.state)) return false;
    // frame counts the frames run, so the last one was frame - 1: a count of 61 gives frameMs(60)
    // = 1000.
    const std::uint64_t lastMs = g.frame == 0 ? 0 : frameMs(g.frame - 1);
    // Not holding, the clock stands at the last frame's time; holding, later,
    // by no more than the sound's length.
    if (g.holding ? (soundFrames == 0 || g.clockMs <= lastMs || g.clockMs > lastMs + soundMs) : g.clockMs != lastMs)
        return false;
    // Equal is allowed: it means the sound has played out, or that there is none.
    if (g.soundFrame > soundFrames) return false;
    for (std::size_t i = 0; i < g.timers.size(); ++i) {
        const TimerBank::Slot& t = g.timers[i];
        // A timer that is off must be all zero. One that is on is due at most one interval past
        // the clock, 1500 for a clock at 1000 and an interval of 500; a due time already past is
        // accepted, as ticks stand still during a hold.
        if (!t.on ? (t.idle || t.due != 0) : t.due > g.clockMs + kTimers[i].intervalMs) return false;
    }
    // One bit a role: five roles give 31, and a higher bit is refused.
    constexpr unsigned kAllRoles = (1u << kKeyRoles.size()) - 1;
    if ((g.padHeld & ~kAllRoles) != 0 || (g.keysHeld & ~kAllRoles) != 0) return false;
    // Keys wait just during a hold; releaseHold() leaves some over only when one of them started
    // the sound again.
    if (g.waitingCount > kMostWaitingKeys || (g.waitingCount > 0 && !g.holding)) return false;
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < kMostWaitingKeys; ++i) {
        const WaitingKey& k = g.waiting[i];
        if (i >= g.waitingCount) {
            if (k.ms != 0 || k.keyCode != 0 || k.shift != 0) return false;
            continue;
        }
        // Times may be equal, since keys of one frame share its time, but may not go back or lie
        // after the last frame run.
        if (!keyRole(k.keyCode) || k.shift > 7 || k.ms < previous || k.ms > lastMs) return false;
        previous = k.ms;
    }
    return true;
}

}  // namespace

std::size_t savedGameSize() {
    // Worked out once, at the first call; the default state will do, because the size doesn't
    // depend on the values.
    static const std::size_t size = [] {
        Sizer sizer;
        SavedGame g;
        walk(sizer, g);
        return kHeader + sizer.at;
    }();
    return size;
}

void writeSavedGame(const SavedGame& game, std::span<unsigned char> out) {
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    Writer w{out, sizeof kMagic};
    std::uint32_t version = kVersion;
    w.field(version);
    // walk() takes a state it may change, as Reader needs, so a copy is passed.
    SavedGame copy = game;
    walk(w, copy);
}

std::optional<SavedGame> readSavedGame(std::span<const unsigned char> bytes, std::size_t soundFrames,
                                       std::uint64_t soundMs) {
    // With the size exact, neither the comparison nor the Reader can run past the end.
    if (bytes.size() != savedGameSize() || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    Reader r{bytes, sizeof kMagic};
    std::uint32_t version = 0;
    r.field(version);
    if (version != kVersion) return std::nullopt;
    SavedGame g;
    walk(r, g);
    if (!r.good || !inRange(g, soundFrames, soundMs)) return std::nullopt;
    return g;
}

}  // namespace morvaine
