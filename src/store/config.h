// The configuration file: every operator setting and the own station's
// report line, read once at start-up and written when the operator saves.
#pragma once

#include <string>
#include <string_view>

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
// Lines 1 to 42 of the file as SaveConfig writes them.
std::string ConfigText(Station& st);
// Reads the items of a configuration text over the current settings; a
// short text keeps the settings it does not reach.
void ReadConfigText(Station& st, std::string_view text);
// The SETUP OTHER menu's answers (A, B, D, G, L, M, R, S, V, Z, E).
void SetupOther(Station& st, const std::string& answer);

}  // namespace tavro
