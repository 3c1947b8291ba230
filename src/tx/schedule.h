// When the own reports go out: status, position and each own object on
// decaying intervals, with ceilings by the length of the path.
#pragma once

namespace tavro {

struct Station;

// The ceiling of a decaying interval for the current path (at most
// MaxInterval).
double DecayCeiling(const Station& st);
// One decay step: interval grows by about factor (randomised), is held to
// ceiling_factor times the ceiling when apply_ceiling, and next = now + it.
void DecayInterval(Station& st, double& interval, double factor, double ceiling_factor, bool apply_ceiling,
                   double& next);

// The own reports that are due: status, position, objects.
void TransmitReports(Station& st);
// A transmission pass may send: transmitting, or XMT asked for it now.
bool TransmitRequested(const Station& st);
void TransmitStatus(Station& st);
void TransmitPosition(Station& st);
void TransmitObjects(Station& st);
// One own object now, without due check or decay (object cycling).
void TransmitObjectNow(Station& st, int slot);
// Next times counted from midnight once a new day began (NewDaySeen is
// then set for the midnight save); true on a new day.
bool MidnightRebase(Station& st);

// Satellite "auto" mode: a heard space station speeds up the status.
void SatelliteAuto(Station& st);
// The own packet came back through the satellite: the next position and
// status wait one space-mode period.
void ScheduleAfterDigipeat(Station& st);
constexpr double kSpacePeriod = 600;

}  // namespace tavro
