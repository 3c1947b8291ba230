// The polling main loop and its periodic ticks.
#pragma once

#include <functional>

namespace tavro {

struct Station;

// Runs passes until the host asks to quit, stop() says so or the operator
// quits (EndOfRun), restarting at the top after the error trap's restart.
// A quit from the error box (QuitProgram) leaves it as an exception. The
// caller runs the quit sequence (RunQuitSequence) afterwards.
void MainLoop(Station& st, const std::function<bool()>& stop = {});
// The end of a run: saves, then restores the TNC.
void RunQuitSequence(Station& st);
// One pass, without the idle wait at its end; the web view's message and
// snapshot, when it is on, are steps of it.
void MainLoopPass(Station& st);
// Seconds the idle wait may sleep before something falls due (at most 1;
// 0 while a whole TNC line waits).
double IdleLimit(Station& st);

// One read of the GPS on the device port (up to three seconds, until a
// complete fix); each sentence that asks for it is committed.
void ReadGpsFix(Station& st);

// The periodic work, every 4.5 to 5.5 seconds.
void HousekeepingTick(Station& st);
// The work of a new hour: counters shift, limits recover.
void HourlyTick(Station& st);

}  // namespace tavro
