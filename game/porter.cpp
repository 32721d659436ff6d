// The porter: two-half steps over the turtles, the hand-over to the
// receiver and the walk back to the bank.
#include "game/form1.h"

namespace morvaine {

namespace {
SetId porterSet(const GameState& s) { return s.Carrying == 1 ? SetId::Omino : SetId::Indietro; }
}  // namespace

void Form1::stepPorter(int direction) {
    const SetId set = porterSet(s_);
    host_.hide(set, s_.Position);
    s_.Position = static_cast<std::int16_t>(s_.Position + direction);
    host_.show(set, s_.Position);
}

// Both tests run in one press; the first always leaves the porter on an even
// column, so the second acts only when the press found him on column 11.
void Form1::pressRight() {
    if (s_.Position < 11) {
        s_.StepRight = 1;
        s_.StepLeft = 0;
        stepPorter(+1);
        host_.timerOn(TimerId::MuoviOmino);
        s_.Busy = 1;
        host_.timerOff(TimerId::TestaTurtle);
        host_.timerOn(TimerId::TestaTurtle);
    }
    if (s_.Position == 11 && s_.Carrying == 1) {
        s_.HandOver = 1;
        host_.hide(SetId::Omino, s_.Position);
        s_.Position = static_cast<std::int16_t>(s_.Position + 1);
        host_.show(SetId::Omino, s_.Position);
        host_.timerOn(TimerId::MuoviOmino);
        s_.Busy = 1;
        s_.StepLeft = 0;
        s_.StepRight = 0;
    }
}

// The walk back leaves the porter on column 2, so the step never follows it
// in the same press.
void Form1::pressLeft() {
    if (s_.Position == 3 && s_.Carrying == 0) {
        host_.hide(SetId::Indietro, s_.Position);
        s_.Position = static_cast<std::int16_t>(s_.Position - 1);
        host_.show(SetId::Indietro, s_.Position);
        host_.timerOn(TimerId::Aria);
        s_.Busy = 1;
    }
    if (s_.Position > 3) {
        s_.StepLeft = 1;
        s_.StepRight = 0;
        stepPorter(-1);
        host_.timerOn(TimerId::MuoviOmino);
        s_.Busy = 1;
        host_.timerOff(TimerId::TestaTurtle);
        host_.timerOn(TimerId::TestaTurtle);
    }
}

// The second half of a step, or the end of the hand-over.
void Form1::MuoviOmino_Timer() {
    if (s_.StepRight == 1) {
        s_.StepRight = 0;
        stepPorter(+1);
        RestAllTurtles();
    }
    if (s_.StepLeft == 1) {
        s_.StepLeft = 0;
        stepPorter(-1);
        RestAllTurtles();
    }
    if (s_.HandOver == 1) {
        s_.HandOver = 0;
        host_.hide(SetId::Raccoglicasse, 0);
        host_.show(SetId::Raccoglicasse, 1);
        host_.timerOn(TimerId::aspetta);
        host_.hide(SetId::Omino, s_.Position);
        s_.Position = 11;
        host_.show(SetId::Indietro, s_.Position);
        s_.Carrying = 0;
    }
    host_.timerOff(TimerId::MuoviOmino);
    s_.Busy = 0;
}

// Every landing puts the turtles at rest; a dived turtle keeps its dived
// sprite until it resurfaces.
void Form1::RestAllTurtles() {
    for (int t = 1; t <= 5; ++t) host_.show(turtleSet(t), 0);
    for (int t = 1; t <= 5; ++t) host_.hide(turtleSet(t), 1);
}

// The walk back from column 2: two ticks, the second one on the bank with a
// new parcel.
void Form1::Aria_Timer() {
    host_.hide(SetId::Indietro, s_.Position);
    s_.Position = static_cast<std::int16_t>(s_.Position - 1);
    if (s_.Position != 0) {
        host_.show(SetId::Indietro, s_.Position);
        return;
    }
    s_.Position = 1;
    host_.show(SetId::Omino, s_.Position);
    host_.timerOff(TimerId::Aria);
    s_.Busy = 0;
    s_.Carrying = 1;
}

// The receiver puts the parcel away.
void Form1::aspetta_Timer() {
    host_.hide(SetId::Raccoglicasse, 1);
    host_.show(SetId::Raccoglicasse, 0);
    host_.timerOff(TimerId::aspetta);
}

}  // namespace morvaine
