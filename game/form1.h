// The one form of the game: its state record and its handlers. Everything
// happens in a handler: the load notice, a key-down or a timer's tick.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "game/platform.h"

namespace morvaine {

inline constexpr const char* kMoveSound = "audio\\move.wav";

class Form1 {
public:
    explicit Form1(Platform& platform) : host_(platform) {}

    const GameState& state() const { return s_; }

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

    // The turtles; tarta_Timer(n) is the tick of tarta1 .. tarta5.
    void TestaTurtle_Timer();
    void tarta_Timer(int n);

    // The fish; Fish_Timer(n) is the step tick of lane n (Fishone .. Fishfive).
    void Engine_Timer();
    void Fish_Timer(int lane);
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
