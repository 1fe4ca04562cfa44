#pragma once
// A finger that plays a battle for the developer's scripts and the tests: while
// "attack_bt" takes touches it presses and releases it every period of battle
// time, and it touches the middle of the riposte layer whenever the riposte
// button shows. It never defends. It runs on the director's scheduler, so it
// counts only battle time that runs (a paused battle stops it too).
namespace autofight {

inline constexpr double kDefaultPeriod = 0.3;

void start(double period = kDefaultPeriod);
void stop();
bool running();

} // namespace autofight
