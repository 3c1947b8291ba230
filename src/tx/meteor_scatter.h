// Meteor-scatter operation: short locator bursts in the own 15-second
// sector of each minute, with the operator's duty cycle.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Burst characters: beam heading (degrees) and power (watts).
char HeadingCharacter(double heading);
char PowerCharacter(double watts);
// The sector a station's own position suggests (1 NE, 2 SE, 3 SW, 4 NW).
int DefaultSector(const std::string& own_record);
// The sector of the minute that seconds falls in.
int SectorOfSeconds(int seconds);

// The dialog of FORMATS "M".
void MeteorScatterSetup(Station& st);
// The housekeeping tick's burst step.
void MeteorScatterStep(Station& st);

}  // namespace tavro
