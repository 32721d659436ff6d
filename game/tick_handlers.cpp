// Which handler each timer's tick runs, in the order of the timer table.
#include <array>

#include "game/form1.h"

namespace morvaine {

namespace {
using TickHandler = void (*)(Form1&);
constexpr std::array<TickHandler, kTimerCount> kTickHandlers{{
    [](Form1& f) { f.MuoviOmino_Timer(); }, [](Form1& f) { f.Aria_Timer(); }, [](Form1& f) { f.aspetta_Timer(); },
    [](Form1& f) { f.TestaTurtle_Timer(); }, [](Form1& f) { f.tarta_Timer(1); },  // tarta1_Timer
    [](Form1& f) { f.tarta_Timer(2); },                                           // tarta2_Timer
    [](Form1& f) { f.tarta_Timer(3); },                                           // tarta3_Timer
    [](Form1& f) { f.tarta_Timer(4); },                                           // tarta4_Timer
    [](Form1& f) { f.tarta_Timer(5); },                                           // tarta5_Timer
    [](Form1& f) { f.Engine_Timer(); }, [](Form1& f) { f.Fish_Timer(1); },        // Fishone_Timer
    [](Form1& f) { f.Fish_Timer(2); },                                            // Fishtwo_Timer
    [](Form1& f) { f.Fish_Timer(3); },                                            // Fishthree_Timer
    [](Form1& f) { f.Fish_Timer(4); },                                            // Fishfour_Timer
    [](Form1& f) { f.Fish_Timer(5); },                                            // Fishfive_Timer
}};
}  // namespace

void Form1::tick(TimerId id) { kTickHandlers[static_cast<std::size_t>(id)](*this); }

}  // namespace morvaine
