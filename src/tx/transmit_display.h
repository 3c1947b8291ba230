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
// The mode line text, "" when no mode applies.
std::string ModeLineText(const Station& st);
void ShowModeLine(Station& st);
// The whole per-tick display step: the countdowns, a queued reply, the
// digipeat check and the mode line.
void ShowTransmitStatus(Station& st, std::optional<double> messages_due);

}  // namespace tavro
