// Which handler each timer's tick runs.
#include <array>

#include "game/form1.h"

namespace morvaine {

namespace {
// Pairs a timer with the member function that serves it. The id is there for the compile-time
// order check below; tick() picks a row by position and doesn't read it.
struct TickRow {
    TimerId id;
    void (Form1::*handler)();
};

// clang-format off
constexpr auto kTickHandlers = std::to_array<TickRow>({
    {TimerId::MuoviOmino,  &Form1::MuoviOmino_Timer},
    {TimerId::Aria,        &Form1::Aria_Timer},
    {TimerId::aspetta,     &Form1::aspetta_Timer},
    {TimerId::TestaTurtle, &Form1::TestaTurtle_Timer},
    {TimerId::tarta1,      &Form1::tarta1_Timer},
    {TimerId::tarta2,      &Form1::tarta2_Timer},
    {TimerId::tarta3,      &Form1::tarta3_Timer},
    {TimerId::tarta4,      &Form1::tarta4_Timer},
    {TimerId::tarta5,      &Form1::tarta5_Timer},
    {TimerId::Engine,      &Form1::Engine_Timer},
    {TimerId::Fishone,     &Form1::Fishone_Timer},
    {TimerId::Fishtwo,     &Form1::Fishtwo_Timer},
    {TimerId::Fishthree,   &Form1::Fishthree_Timer},
    {TimerId::Fishfour,    &Form1::Fishfour_Timer},
    {TimerId::Fishfive,    &Form1::Fishfive_Timer},
});
// clang-format on
static_assert(keyedInOrder<TimerId>(kTickHandlers), "one tick handler for each timer, in the order of TimerId");
}  // namespace

// The enum value is the row number, so nothing is searched: Engine has the value 9 and picks the
// tenth row. TimerId::Count has no row and must not be passed, as the index is not checked.
void Form1::tick(TimerId id) { (this->*kTickHandlers[static_cast<std::size_t>(id)].handler)(); }

}  // namespace morvaine
