// The turtles' head-up and resurfacing ticks.
#include "game/form1.h"

namespace morvaine {

// The turtle under the porter raises its head; the others show rest. No
// dived sprite is touched.
void Form1::TestaTurtle_Timer() {
    for (int k = 1; k <= 5; ++k) {
        if (s_.Position != 2 * k + 1) continue;
        host_.hide(turtleSet(k), 0);
        host_.show(turtleSet(k), 1);
        for (int other = 1; other <= 5; ++other) {
            if (other == k) continue;
            host_.show(turtleSet(other), 0);
            host_.hide(turtleSet(other), 1);
        }
        break;
    }
    host_.timerOff(TimerId::TestaTurtle);
}

void Form1::tarta_Timer(int n) {
    host_.hide(turtleSet(n), 2);
    host_.show(turtleSet(n), 0);
    host_.timerOff(tartaTimer(n));
    host_.timerOn(TimerId::TestaTurtle);
}

}  // namespace morvaine
