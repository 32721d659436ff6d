// The built core through the tests' own frontend: the golden replays played
// through the pad and through the keyboard give the replay tool's flag
// changes and frames; save states put back go on identically, and states
// that are not the core's are refused with the game left as it was; the
// sound holds the game, goes out sample for sample, and Esc ends the core
// after it; a frontend that calls the core out of order or refuses its
// pixel format gets no crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/key_roles.h"
#include "loaded_core.h"
#include "replay.h"
#include "scene/decoding/picture_decoder.h"

namespace morvaine {
namespace {

constexpr std::uint64_t kSoundMs = 120;        // audio/move.wav: 2646 frames at 22050 Hz
constexpr std::size_t kSamplesPerFrame = 800;  // 48000 Hz at 60 frames a second

std::uint64_t frameTime(std::uint64_t n) { return n * 1000 / 60; }
// The first frame at or after ms.
std::uint64_t frameAt(std::uint64_t ms) { return (ms * 60 + 999) / 1000; }

std::uint64_t hashOf(const std::vector<std::uint32_t>& frame) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t p : frame) h = (h ^ p) * 1099511628211ull;
    return h;
}

const ScenePictures& pictures() {
    static const auto decoded = [] {
        auto p = std::make_unique<ScenePictures>();
        std::string error;
        if (!decodeScenePictures(*p, error)) throw std::runtime_error(error);
        return p;
    }();
    return *decoded;
}

std::string replaysDir() { return MORVAINE_REPLAYS_DIR; }

// What the replay tool gives for these key-downs: its output and a hash of
// its frame at each frame's time up to lastFrame.
struct Reference {
    std::string changes;
    std::vector<std::uint64_t> frames;
};
Reference referenceFor(const std::vector<ScriptEvent>& events, std::uint64_t lastFrame) {
    ReplayOptions options;
    options.soundMs = kSoundMs;
    options.until = frameTime(lastFrame);
    for (std::uint64_t n = 0; n <= lastFrame; ++n) options.frameTimes.push_back(frameTime(n));
    Reference r;
    r.frames.assign(lastFrame + 1, 0);
    std::ostringstream out;
    std::map<std::uint64_t, std::uint64_t> byTime;
    replay(events, options, pictures(), out,
           [&](std::uint64_t ms, const std::vector<std::uint32_t>& frame) { byTime[ms] = hashOf(frame); });
    for (std::uint64_t n = 0; n <= lastFrame; ++n) r.frames[n] = byTime.count(frameTime(n)) ? byTime[frameTime(n)] : 0;
    r.changes = out.str();
    return r;
}

// The pad's button and the frontend's key of each role, as a player has them.
struct Control {
    std::uint16_t keyCode;
    int button;  // -1: none
    unsigned retroKey;
};
constexpr Control kControls[] = {
    {kKeyEscape, -1, RETROK_ESCAPE},
    {kKeyF1, RETRO_DEVICE_ID_JOYPAD_START, RETROK_F1},
    {kKeyF2, RETRO_DEVICE_ID_JOYPAD_SELECT, RETROK_F2},
    {kKeyLeft, RETRO_DEVICE_ID_JOYPAD_LEFT, RETROK_LEFT},
    {kKeyRight, RETRO_DEVICE_ID_JOYPAD_RIGHT, RETROK_RIGHT},
};
const Control* controlOf(std::uint16_t keyCode) {
    for (const Control& c : kControls)
        if (c.keyCode == keyCode) return &c;
    return nullptr;
}

enum class Route { Pad, Keyboard };

// A script's key-downs laid on frames: each at the first frame at or after
// its time, a frame after the last if two would share one; pressed for one
// frame. Keys the route has no control for are left out, and so are
// modifiers on the pad; a letter goes to the keyboard as its own key.
struct Press {
    std::uint64_t frame;
    std::uint16_t keyCode;
    std::uint16_t shift;
    int button;
    unsigned retroKey;
};
std::vector<Press> lay(const std::vector<ScriptEvent>& events, Route route) {
    std::vector<Press> presses;
    for (const ScriptEvent& e : events) {
        const Control* c = controlOf(e.keyCode);
        Press p{frameAt(e.ms), e.keyCode, route == Route::Pad ? std::uint16_t{0} : e.shift, -1, 0};
        if (route == Route::Pad) {
            if (!c || c->button < 0) continue;
            p.button = c->button;
        } else if (c) {
            p.retroKey = c->retroKey;
        } else if (e.keyCode >= 'A' && e.keyCode <= 'Z') {
            p.retroKey = RETROK_a + (e.keyCode - 'A');
        } else {
            continue;
        }
        if (!presses.empty() && p.frame <= presses.back().frame + 1) p.frame = presses.back().frame + 2;
        presses.push_back(p);
    }
    return presses;
}

std::vector<ScriptEvent> asEvents(const std::vector<Press>& presses) {
    std::vector<ScriptEvent> events;
    events.reserve(presses.size());
    for (const Press& p : presses) events.push_back({frameTime(p.frame), p.keyCode, p.shift});
    return events;
}

// Plays the presses from frame `from` up to and including `last`, and
// writes down each frame.
struct Played {
    std::vector<std::uint64_t> frames;
    std::vector<bool> dupes;
    std::vector<bool> sounding;  // the frame's audio is not silence
    std::vector<std::int16_t> audio;
};
Played play(LoadedCore& core, const std::vector<Press>& presses, std::uint64_t from, std::uint64_t last) {
    Played out;
    for (std::uint64_t n = from; n <= last; ++n) {
        std::uint16_t pad = 0;
        for (const Press& p : presses)
            if (p.frame == n) {
                if (p.button >= 0)
                    pad = static_cast<std::uint16_t>(pad | 1u << p.button);
                else
                    core.key(true, p.retroKey, p.shift);
            } else if (p.frame + 1 == n && p.button < 0) {
                core.key(false, p.retroKey, p.shift);
            }
        core.runFrame(pad);
        out.frames.push_back(hashOf(core.frame()));
        out.dupes.push_back(core.lastWasDupe());
        out.sounding.push_back(
            std::any_of(core.lastAudio().begin(), core.lastAudio().end(), [](std::int16_t s) { return s != 0; }));
        out.audio.insert(out.audio.end(), core.lastAudio().begin(), core.lastAudio().end());
        EXPECT_EQ(core.lastAudio().size(), 2 * kSamplesPerFrame) << "frame " << n;
    }
    return out;
}

struct Script {
    std::vector<ScriptEvent> events;
    std::uint64_t until = 0;
};
Script readScript(const std::string& name) {
    std::ifstream in(replaysDir() + "/" + name + ".script");
    std::string error;
    const auto events = parseScript(in, error);
    if (!events) throw std::runtime_error(name + ": " + error);
    Script s{*events, events->empty() ? 0 : events->back().ms};
    std::ifstream args(replaysDir() + "/" + name + ".args");
    std::string word;
    while (args >> word)
        if (word == "--until" && args >> s.until) break;
    s.until = std::max(s.until, events->empty() ? 0 : events->back().ms) + 1000;
    return s;
}

class Core : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(core_.start({})); }
    void TearDown() override { core_.stop(); }
    LoadedCore& core_ = LoadedCore::instance();
};

// ---- The golden replays, through the pad and through the keyboard.

struct ReplayCase {
    const char* script;
    Route route;
};
class Replays : public Core, public testing::WithParamInterface<ReplayCase> {};

TEST_P(Replays, GiveTheReplayToolsChangesAndFrames) {
    const Script script = readScript(GetParam().script);
    const std::vector<Press> presses = lay(script.events, GetParam().route);
    const std::uint64_t last = frameAt(script.until);
    const Reference expected = referenceFor(asEvents(presses), last);
    const Played got = play(core_, presses, 0, last);

    EXPECT_EQ(core_.flagChanges(), expected.changes);
    std::size_t held = 0;
    for (std::uint64_t n = 0; n <= last; ++n) {
        if (got.sounding[n]) {
            // The sound holds the game: the frame shown is the one before it.
            ++held;
            if (n == 0) {
                EXPECT_EQ(got.frames[0], referenceFor({}, 0).frames[0]) << "the power-on display";
                continue;
            }
            EXPECT_EQ(got.frames[n], got.frames[n - 1]) << "frame " << n << " changed during the sound";
            EXPECT_TRUE(got.dupes[n]) << "frame " << n;
            continue;
        }
        // Once the game has ended the replay draws nothing more: the frame stays.
        const std::uint64_t want = expected.frames[n] != 0 ? expected.frames[n] : got.frames[n - 1];
        ASSERT_EQ(got.frames[n], want) << "frame " << n << " at " << frameTime(n) << " ms";
    }
    // A sound covers 120 ms: 7.2 frames, so 8 with samples in them.
    EXPECT_EQ(held % 8, 0u);
    EXPECT_EQ(core_.shutdownAsked(),
              std::any_of(presses.begin(), presses.end(), [](const Press& p) { return p.keyCode == kKeyEscape; }));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scripts, Replays, testing::Values(
    ReplayCase{"start_and_quit", Route::Pad}, ReplayCase{"start_and_quit", Route::Keyboard},
    ReplayCase{"delivery_cycle", Route::Pad}, ReplayCase{"delivery_cycle", Route::Keyboard},
    ReplayCase{"dive_under_porter", Route::Pad}, ReplayCase{"dive_under_porter", Route::Keyboard}),
    [](const testing::TestParamInfo<ReplayCase>& c) {
        return std::string(c.param.script) + (c.param.route == Route::Pad ? "_pad" : "_keyboard");
    });
// clang-format on

// ---- Save states.

// A delivery, a wait for the dive on the first turtle, and Esc: presses
// through the pad and the keyboard.
std::vector<Press> longPlay() {
    std::vector<ScriptEvent> events = {{0, kKeyF1, 0}};
    for (std::uint64_t i = 0; i < 6; ++i) events.push_back({500 + 400 * i, kKeyRight, 0});
    for (std::uint64_t i = 0; i < 5; ++i) events.push_back({2900 + 400 * i, kKeyLeft, 0});
    events.push_back({8000, kKeyRight, 0});
    std::vector<Press> presses = lay(events, Route::Pad);
    presses.push_back({frameAt(12000), kKeyEscape, 0, -1, RETROK_ESCAPE});
    return presses;
}

struct Moment {
    const char* name;
    std::uint64_t frame;
};
class SaveStates : public Core, public testing::WithParamInterface<Moment> {};

TEST_P(SaveStates, PutBackAndPlayedAgainGiveTheSameFramesAudioAndEnd) {
    const std::vector<Press> presses = longPlay();
    const std::uint64_t at = GetParam().frame, last = frameAt(13000);
    play(core_, presses, 0, at);
    const std::vector<unsigned char> state = core_.save();
    ASSERT_EQ(state.size(), core_.api().serializeSize());
    core_.clearFlagChanges();
    const Played first = play(core_, presses, at + 1, last);
    const std::string firstChanges = core_.flagChanges();
    const bool firstEnded = core_.shutdownAsked();
    const std::vector<unsigned char> firstEnd = core_.save();

    ASSERT_TRUE(core_.load(state));
    core_.clearFlagChanges();
    const Played again = play(core_, presses, at + 1, last);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.audio, first.audio);
    EXPECT_EQ(core_.flagChanges(), firstChanges);
    EXPECT_EQ(core_.shutdownAsked(), firstEnded);
    EXPECT_EQ(core_.save(), firstEnd);
    EXPECT_FALSE(again.dupes.front()) << "the first frame after a state is put back is sent whole";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Moments, SaveStates, testing::Values(
    Moment{"during_the_start_sound", 3},
    Moment{"during_a_step", frameAt(700)},
    Moment{"at_the_hand_over", frameAt(2700)},
    Moment{"during_the_walk_back", frameAt(4800)},
    Moment{"during_a_dive", frameAt(9800)},
    Moment{"during_the_end_sound", frameAt(12000) + 2}),
    [](const testing::TestParamInfo<Moment>& m) { return std::string(m.param.name); });
// clang-format on

// ---- States that are not the core's.

struct Damage {
    const char* name;
    void (*apply)(std::vector<unsigned char>&);
};
void setByte(std::vector<unsigned char>& s, std::size_t at, unsigned char v) { s.at(at) = v; }
// Offsets of the layout: magic 4, version 4, frame 8, clock 8, ended 1, the
// record's 18 values of 2 bytes (Position the third), the 15 timers of 10.
constexpr std::size_t kEnded = 24, kPosition = 25 + 4, kTimers = 25 + 36, kLiveFlags = kTimers + 15 * 10;
constexpr std::size_t kWaitingCount = kLiveFlags + 2 * kSpriteCount + 1 + 4 + 2;

const Damage kDamages[] = {
    {"empty", [](std::vector<unsigned char>& s) { s.clear(); }},
    {"truncated", [](std::vector<unsigned char>& s) { s.pop_back(); }},
    {"extended", [](std::vector<unsigned char>& s) { s.push_back(0); }},
    {"wrong_magic", [](std::vector<unsigned char>& s) { setByte(s, 0, 'X'); }},
    {"wrong_version", [](std::vector<unsigned char>& s) { setByte(s, 4, 2); }},
    {"flag_not_0_or_1", [](std::vector<unsigned char>& s) { setByte(s, kEnded, 2); }},
    {"position_out_of_range", [](std::vector<unsigned char>& s) { setByte(s, kPosition, 99); }},
    {"negative_position", [](std::vector<unsigned char>& s) { setByte(s, kPosition + 1, 0xFF); }},
    {"timer_due_far_ahead", [](std::vector<unsigned char>& s) { setByte(s, kTimers + 2 + 7, 0x7F); }},
    {"sprite_flag_not_0_or_1", [](std::vector<unsigned char>& s) { setByte(s, kLiveFlags + 5, 7); }},
    {"too_many_keys_waiting", [](std::vector<unsigned char>& s) { setByte(s, kWaitingCount, 200); }},
    {"clock_off_the_frames", [](std::vector<unsigned char>& s) { setByte(s, 16 + 6, 1); }},
    {"garbage",
     [](std::vector<unsigned char>& s) {
         for (std::size_t i = 8; i < s.size(); ++i) s[i] = static_cast<unsigned char>(i * 37 + 11);
     }},
};

class RefusedStates : public Core, public testing::WithParamInterface<Damage> {};

TEST_P(RefusedStates, AreRefusedAndTheGameGoesOnAsIfNothingHappened) {
    const std::vector<Press> presses = longPlay();
    const std::uint64_t at = frameAt(2700), last = frameAt(5200);
    play(core_, presses, 0, at);
    const std::vector<unsigned char> good = core_.save();
    std::vector<unsigned char> bad = good;
    GetParam().apply(bad);

    EXPECT_FALSE(core_.load(bad));
    EXPECT_EQ(core_.save(), good) << "a refused state changed the game";
    const Played after = play(core_, presses, at + 1, last);
    ASSERT_TRUE(core_.load(good));
    const Played expected = play(core_, presses, at + 1, last);
    EXPECT_EQ(after.frames, expected.frames);
    EXPECT_EQ(after.audio, expected.audio);
}

INSTANTIATE_TEST_SUITE_P(Damages, RefusedStates, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& d) { return std::string(d.param.name); });

TEST_F(Core, StateIsSmallAndFixed) {
    EXPECT_LE(core_.api().serializeSize(), 1024u);
    const std::vector<unsigned char> a = core_.save();
    core_.runFrame(1u << RETRO_DEVICE_ID_JOYPAD_START);
    EXPECT_EQ(core_.save().size(), a.size());
}

// ---- The sound, the end, the controls.

std::vector<std::int16_t> wavSamples() {
    std::ifstream in(std::string(MORVAINE_SOURCE_DIR) + "/audio/move.wav", std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> s;
    for (std::size_t i = 44; i + 1 < b.size(); i += 2) s.push_back(static_cast<std::int16_t>(b[i] | b[i + 1] << 8));
    return s;
}

TEST_F(Core, StartPlaysTheSoundSampleForSampleAndHoldsTheGame) {
    const std::vector<std::int16_t> wav = wavSamples();
    ASSERT_EQ(wav.size(), 2646u) << "audio/move.wav: 120 ms at 22050 Hz";
    core_.runFrame();
    const std::vector<std::uint32_t> powerOn = core_.frame();
    std::vector<std::int16_t> audio;
    std::vector<bool> dupes;
    for (int n = 0; n < 20; ++n) {
        core_.runFrame(n == 0 ? 1u << RETRO_DEVICE_ID_JOYPAD_START : 0);
        ASSERT_EQ(core_.lastAudio().size(), 2 * kSamplesPerFrame);
        audio.insert(audio.end(), core_.lastAudio().begin(), core_.lastAudio().end());
        dupes.push_back(core_.lastWasDupe());
        if (n < 8) {
            EXPECT_EQ(core_.frame(), powerOn) << "frame " << n << " of the sound";
        }
    }
    EXPECT_NE(core_.frame(), powerOn) << "play started after the sound";
    EXPECT_FALSE(dupes[8]) << "the frame after the sound shows the start";
    // 22050 Hz to 48000: every 320th sample out is the 147th in, exactly, on both sides.
    const std::size_t soundPairs = 5760;
    for (std::size_t k = 0; 320 * k < soundPairs; ++k) {
        EXPECT_EQ(audio[2 * 320 * k], wav[147 * k]) << k;
        EXPECT_EQ(audio[2 * 320 * k + 1], wav[147 * k]) << k;
    }
    EXPECT_TRUE(std::all_of(audio.begin() + 2 * soundPairs, audio.end(), [](std::int16_t s) { return s == 0; }));
}

TEST_F(Core, EscEndsTheCoreAfterItsSound) {
    core_.runFrame();
    core_.key(true, RETROK_ESCAPE);
    for (int n = 0; n < 8; ++n) {
        core_.runFrame();
        EXPECT_FALSE(core_.shutdownAsked()) << "frame " << n << " of the sound";
    }
    core_.key(false, RETROK_ESCAPE);
    core_.runFrame();
    EXPECT_TRUE(core_.shutdownAsked());
    core_.runFrame();  // a frontend may run a frame more
}

TEST_F(Core, KeysDuringTheSoundWaitInTheirOrder) {
    core_.runFrame(1u << RETRO_DEVICE_ID_JOYPAD_START);
    core_.runFrame();
    core_.runFrame(1u << RETRO_DEVICE_ID_JOYPAD_RIGHT);  // waits behind the sound
    for (int n = 0; n < 10; ++n) core_.runFrame();
    EXPECT_NE(core_.flagChanges().find("120 hide Omino(1)\n120 show Omino(2)\n"), std::string::npos)
        << "the Right press came at 33 ms and was delivered at the sound's end, 120 ms after the start:\n"
        << core_.flagChanges();
}

TEST_F(Core, AHeldButtonIsOnePress) {
    core_.runFrame(1u << RETRO_DEVICE_ID_JOYPAD_START);
    for (int n = 0; n < 10; ++n) core_.runFrame();
    core_.clearFlagChanges();
    for (int n = 0; n < 60; ++n) core_.runFrame(1u << RETRO_DEVICE_ID_JOYPAD_RIGHT);
    const std::string changes = core_.flagChanges();
    EXPECT_NE(changes.find("show Omino(2)"), std::string::npos);
    EXPECT_EQ(changes.find("show Omino(4)"), std::string::npos) << changes;
}

TEST_F(Core, NamesItsButtonsAndTakesTheKeyboard) {
    EXPECT_TRUE(core_.keyboardCallbackSet());
    EXPECT_EQ(core_.descriptorNames(), (std::vector<std::string>{"Game A", "Game B", "Left", "Right"}));
    EXPECT_EQ(core_.descriptors()[0].id, static_cast<unsigned>(RETRO_DEVICE_ID_JOYPAD_START));
    EXPECT_EQ(core_.pixelFormat(), static_cast<unsigned>(RETRO_PIXEL_FORMAT_XRGB8888));
    retro_system_av_info av{};
    core_.api().getAvInfo(&av);
    EXPECT_EQ(av.geometry.base_width, 789u);
    EXPECT_EQ(av.geometry.base_height, 474u);
    EXPECT_EQ(av.timing.fps, 60.0);
    EXPECT_EQ(av.timing.sample_rate, 48000.0);
    retro_system_info info{};
    core_.api().getSystemInfo(&info);
    EXPECT_STREQ(info.library_name, "Morvaine");
}

TEST_F(Core, UnknownKeysAndButtonsDoNothing) {
    core_.runFrame();
    const std::vector<unsigned char> before = core_.save();
    for (unsigned k : {0u, 1u, unsigned{RETROK_a}, unsigned{RETROK_F3}, unsigned{RETROK_LAST}, 100000u}) {
        core_.key(true, k);
        core_.key(false, k);
    }
    core_.runFrame(static_cast<std::uint16_t>(1u << RETRO_DEVICE_ID_JOYPAD_A | 1u << RETRO_DEVICE_ID_JOYPAD_R3));
    EXPECT_TRUE(core_.lastWasDupe());
    std::vector<unsigned char> after = core_.save();
    std::copy(before.begin() + 8, before.begin() + 24, after.begin() + 8);  // the frame count and clock move on
    EXPECT_EQ(after, before);
}

// ---- Frontends that do the unusual.

TEST(CoreCalledOutOfOrder, NeverCrashes) {
    LoadedCore& core = LoadedCore::instance();
    core.connect({});
    core.api().run();  // before init
    core.api().init();
    core.api().run();  // without a game
    std::vector<unsigned char> state(core.api().serializeSize());
    EXPECT_FALSE(core.api().serialize(state.data(), state.size()));
    EXPECT_FALSE(core.api().unserialize(state.data(), state.size()));
    EXPECT_FALSE(core.api().unserialize(nullptr, 0));
    core.api().reset();
    core.api().unloadGame();
    core.api().deinit();
    EXPECT_EQ(core.audioFrames(), 0u);
}

// RetroArch sets the environment again after the game is loaded; one that
// then has no log interface must not be called through a log it never gave.
TEST(CoreCalledOutOfOrder, EnvironmentSetAgainWithoutALog) {
    LoadedCore& core = LoadedCore::instance();
    ASSERT_TRUE(core.start({}));
    core.runFrame();
    core.connect({.logInterface = false});
    for (int n = 0; n < 30; ++n) core.runFrame(n == 0 ? 1u << RETRO_DEVICE_ID_JOYPAD_START : 0);
    core.stop();
}

TEST(CoreOnRgb565, FallsBackAndSaysSo) {
    LoadedCore& core = LoadedCore::instance();
    ASSERT_TRUE(core.start({.takesXrgb8888 = false, .canDupe = false}));
    core.runFrame();
    EXPECT_EQ(core.pixelFormat(), static_cast<unsigned>(RETRO_PIXEL_FORMAT_RGB565));
    EXPECT_TRUE(std::any_of(core.logs().begin(), core.logs().end(),
                            [](const std::string& l) { return l.find("RGB565") != std::string::npos; }));
    // The frame is the power-on display at 5, 6 and 5 bits.
    ReplayOptions options;
    options.frameTimes = {0};
    std::vector<std::uint32_t> expected;
    std::ostringstream out;
    replay({}, options, pictures(), out, [&](std::uint64_t, const std::vector<std::uint32_t>& f) { expected = f; });
    for (std::uint32_t& p : expected) p = 0xFF000000u | (p & 0xF8FCF8u);
    EXPECT_EQ(core.frame(), expected);
    core.runFrame();
    EXPECT_FALSE(core.lastWasDupe()) << "a frontend that can't dupe gets every frame";
    core.stop();
}

}  // namespace
}  // namespace morvaine
