// The operator's entries of the own station's data: the position typed in
// or taken from the map cursor, the vehicle heading, and the I/O outputs.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The own position from the map cursor with the report type character
// ('*' Save-pos, '+' Up-pos), committed; nothing while no cursor is placed.
void OwnPositionFromCursor(Station& st, char type);
// The latitude and longitude dialog on the own position, committed; the
// next position report is then due at once.
void EnterOwnPosition(Station& st);

// The heading of an answer: degrees true, or magnetic ("M" at the end) with
// the variation added; 0 to 360.
double HeadingFromAnswer(const std::string& answer, double mag_var);
// The dialog "Vehicle heading (End with M for magnetic)".
void EnterVehicleHeading(Station& st);
// The dialog "Enter I/O": the value of the printer-port outputs.
void EnterIo(Station& st);

}  // namespace tavro
