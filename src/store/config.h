// The configuration file: every operator setting and the own station's
// report line, read once at start-up and written when the operator saves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavro {

struct Station;

// The "/" switch of the command line: "/N" skips the backup, "/XYZ"
// chooses the file CFIG860.XYZ.
void ApplyCommandLine(Station& st, std::string_view command_line);
// Built-in values, the command line and the symbol names file.
void LoadDefaults(Station& st);
// Reads CfigName over the defaults; a missing file leaves LastError set.
void LoadConfig(Station& st);
// The first-time dialog (also SETUP "C").
void FirstRunSetup(Station& st);
// Asks for the extension and writes the file.
void SaveConfig(Station& st);
// The file as SaveConfig writes it: lines 1 to 42, then the table's rows
// (line 43) and the checkpoint period in minutes (line 44), which older
// files lack and are read without.
std::string ConfigText(Station& st);
// Writes ConfigText to CfigName at once (no questions); false when it
// failed (the error trap said why).
bool WriteConfigFile(Station& st);
// The number of lines every file has.
inline constexpr int kConfigLines = 42;
inline constexpr int kMaxCheckpointMinutes = 1440;
// Reads the items of a configuration text over the current settings; a
// short text keeps the settings it does not reach, and a number that is
// damaged or outside its item's range keeps its setting. Gives the lines
// (1..42) that kept a default, in order.
std::vector<int> ReadConfigText(Station& st, std::string_view text);
// "CFIG860.APZ: lines 7, 12-42 kept their defaults"; empty for none.
std::string KeptDefaultsText(const std::string& file, const std::vector<int>& lines);
// The SETUP OTHER menu's answers (A, B, C, D, G, L, M, R, S, V, Z, E).
void SetupOther(Station& st, const std::string& answer);

}  // namespace tavro
