// What the station shows about its own transmissions on every tick: the
// countdowns in the status box, the queued reply, the digipeat check and
// the mode line.
#pragma once

#include <optional>
#include <string>

namespace tavro {

struct Station;

// Time left to a due time as the status box shows it ("--", "7 ", "42",
// "3m", "'"...).
std::string Countdown(double due, double now);
// "ToGo:" / "OFF! " and the countdowns of status, position, objects and,
// when messages wait, the next message line (messages_due).
std::string TransmitCountdowns(const Station& st, std::optional<double> messages_due = std::nullopt);
// The clock of the top row, six columns ending next to the status box:
// " hh:mm", or "hh:mmz" when the PC clock keeps UTC; the box keeps all its
// columns, which the countdowns fill, so the clock moves one column left
// into the free column after the notice field to carry its "z".
std::string ClockText(const Station& st);
// The mode line text, "" when no mode applies.
std::string ModeLineText(const Station& st);
void ShowModeLine(Station& st);
// The whole per-tick display step: the clock and the zone time, the
// countdowns, a queued reply, the digipeat check and the mode line.
void ShowTransmitStatus(Station& st, std::optional<double> messages_due);

}  // namespace tavro
