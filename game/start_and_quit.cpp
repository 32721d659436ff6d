// Load, the key dispatch, the start of a game and the quit.
#include <array>
#include <optional>

#include "game/form1.h"
#include "game/key_roles.h"

namespace morvaine {

void Form1::Form_Load() {
    host_.cutWindow(kClientCut.x, kClientCut.y, kClientCut.right(), kClientCut.bottom());
    s_.GameOn = 0;
    s_.Busy = 0;
    for (s_.LoopIndex = 0; s_.LoopIndex <= 11; ++s_.LoopIndex) host_.hide(SetId::Indietro, s_.LoopIndex);
}

// The row of the key's role decides; a key with no role, or whose row's
// gate fails, does nothing at all. The modifier mask is not looked at.
struct KeyDispatch {
    enum class Gate { None, BeforePlay, AtRestInPlay };
    struct Row {
        KeyRole id;
        Gate gate;
        void (Form1::*action)();
    };
    static constexpr auto kRows = std::to_array<Row>({
        {KeyRole::End, Gate::None, &Form1::pressEsc},
        {KeyRole::GameA, Gate::BeforePlay, &Form1::pressF1},
        {KeyRole::GameB, Gate::BeforePlay, &Form1::pressF2},
        {KeyRole::Left, Gate::AtRestInPlay, &Form1::pressLeft},
        {KeyRole::Right, Gate::AtRestInPlay, &Form1::pressRight},
    });
    static_assert(keyedInOrder<KeyRole>(kRows), "one row a key role, in the enum's order");

    static bool passes(Gate gate, const GameState& s) {
        switch (gate) {
        case Gate::None: return true;
        case Gate::BeforePlay: return s.GameOn == 0;
        case Gate::AtRestInPlay: return s.Busy == 0 && s.GameOn == 1;
        }
        return false;
    }
};

void Form1::Form_KeyDown(std::uint16_t KeyCode, std::uint16_t /*Shift*/) {
    const std::optional<KeyRole> role = keyRole(KeyCode);
    if (!role) return;
    const KeyDispatch::Row& row = KeyDispatch::kRows[static_cast<std::size_t>(*role)];
    if (KeyDispatch::passes(row.gate, s_)) (this->*row.action)();
}

void Form1::pressEsc() {
    host_.playSoundAndWait(kMoveSound);
    host_.endProgram();
}

void Form1::pressF1() {
    s_.GameOn = 1;
    host_.playSoundAndWait(kMoveSound);
    StartGameA();
}

void Form1::pressF2() {
    s_.GameOn = 1;
    host_.playSoundAndWait(kMoveSound);
    StartGameB();
}

void Form1::StartGameA() {
    ClearScreen();
    BeginPlay();
}

void Form1::StartGameB() {
    ClearScreen();
    BeginPlay();
}

// Hides everything of the power-on display but the starting picture: the
// porter on the bank, the five turtles at rest and the receiver waiting.
void Form1::ClearScreen() {
    for (s_.LoopIndex = 2; s_.LoopIndex <= 12; ++s_.LoopIndex) host_.hide(SetId::Omino, s_.LoopIndex);
    for (const int pose : {1, 2})
        for (int t = 1; t <= 5; ++t) host_.hide(turtleSet(t), pose);
    host_.hide(SetId::Raccoglicasse, 1);
    for (s_.LoopIndex = 1; s_.LoopIndex <= 5; ++s_.LoopIndex)
        for (int f = 1; f <= 5; ++f) host_.hide(fishSet(f), s_.LoopIndex);
    for (s_.LoopIndex = 0; s_.LoopIndex <= 4; ++s_.LoopIndex) host_.hide(SetId::mori, s_.LoopIndex);
    for (s_.LoopIndex = 0; s_.LoopIndex <= 2; ++s_.LoopIndex) host_.hide(SetId::Life, s_.LoopIndex);
}

void Form1::BeginPlay() {
    s_.Position = 1;
    s_.Carrying = 1;
    host_.timerOn(TimerId::Engine);
}

}  // namespace morvaine
