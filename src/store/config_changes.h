// Which settings the operator changed and did not save: the lines of the
// configuration file that keys changed since it was last read or written.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct Station;

// The file's lines as they would be written now, with what changes by
// itself (the own row's time and presence mark, the status row's stamps,
// the map view, which the backup keeps) left out.
std::vector<std::string> SettingsSnapshot(Station& st);
// After a key: the lines that differ from before count as touched.
void NoteSettingsChanges(Station& st, const std::vector<std::string>& before);
// The settings are as the file holds them (read, or just written).
void SettingsSaved(Station& st);
// Touched lines that still differ from the file, in order.
std::vector<int> UnsavedSettings(Station& st);
// "own position, path, lines 21, 29" (empty when nothing is unsaved).
std::string UnsavedSettingsText(Station& st);
// FILE Quit: asks whether to write changed settings to the file. A quit
// that cannot ask leaves them for the program to name.
void SaveSettingsOnQuit(Station& st);

}  // namespace tavro
