// The one form of the game: its state record and its handlers. Everything
// happens in a handler: the load notice, a key-down or a timer's tick.
#pragma once

#include <cstdint>

#include "game/client_cut.h"
#include "game/game_state.h"
#include "game/platform.h"
#include "scene/rect.h"
#include "scene/sizes.h"

namespace morvaine {

inline constexpr const char* kMoveSound = "audio\\move.wav";

class Form1 {
public:
    explicit Form1(Platform& platform) : host_(platform) {}

    const GameState& state() const { return s_; }
    // Puts back a state record that state() gave: a saved game resumed.
    void restoreState(const GameState& state) { s_ = state; }

    // Events the host delivers.
    void Form_Load();
    void Form_KeyDown(std::uint16_t KeyCode, std::uint16_t Shift);
    void tick(TimerId id);

    // Start and quit.
    void StartGameA();
    void StartGameB();
    void ClearScreen();
    void BeginPlay();

    // The porter.
    void MuoviOmino_Timer();
    void Aria_Timer();
    void aspetta_Timer();
    void RestAllTurtles();

    // The turtles: the head-up, and the resurfacing of turtle n after its dive.
    void TestaTurtle_Timer();
    void tarta_Timer(int n);
    void tarta1_Timer() { tarta_Timer(1); }
    void tarta2_Timer() { tarta_Timer(2); }
    void tarta3_Timer() { tarta_Timer(3); }
    void tarta4_Timer() { tarta_Timer(4); }
    void tarta5_Timer() { tarta_Timer(5); }

    // The fish: the engine, and the step of lane n.
    void Engine_Timer();
    void Fish_Timer(int lane);
    void Fishone_Timer() { Fish_Timer(1); }
    void Fishtwo_Timer() { Fish_Timer(2); }
    void Fishthree_Timer() { Fish_Timer(3); }
    void Fishfour_Timer() { Fish_Timer(4); }
    void Fishfive_Timer() { Fish_Timer(5); }
    void CheckDives();

private:
    friend struct KeyDispatch;

    void pressEsc();
    void pressF1();
    void pressF2();
    void pressLeft();
    void pressRight();
    void stepPorter(int direction);  // the porter set's sprite at Position moves by direction

    Platform& host_;
    GameState s_;
};

}  // namespace morvaine
