/*
 * Tracks unsaved settings by comparing snapshots of the text that ConfigText produces.
 * NoteSettingsChanges gathers the numbers of changed lines in TouchedSettings, and UnsavedSettings
 * reports those that still differ from SavedSettings. SettingsSaved takes a new base and empties
 * the list, so it belongs after the settings and the file have been brought into step. On
 * quitting, the remaining lines are named in a question, and the answer decides whether they are
 * written.
 */
#include "store/config_changes.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "console/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "store/backup_dialogs.h"
#include "store/config.h"
#include "store/store_state.h"

namespace tavro {

namespace {

constexpr int kMapViewLine = 7;

// The own row's time (columns 11-18) and the presence mark (the case of
// column 26) change by themselves; so do the status row's stamps.
void MaskOwnRow(std::string& row) {
  SetMid(row, 11, Space(8));
  // Forcing upper case makes both forms of the mark compare equal. The unsigned char cast is
  // needed because toupper is undefined for other negative values.
  SetChar(row, 26, static_cast<char>(std::toupper(static_cast<unsigned char>(CharAt(row, 26)))));
}

void MaskStatusRow(std::string& row) { SetMid(row, 11, Space(15)); }

// These numbers must follow the line order in ConfigText; a null result makes the caller show the
// number itself.
const char* LineName(int line) {
  switch (line) {
    case 1: return "own position";
    case 2: return "status text";
    case 9: return "path";
    case 19: return "clock and zone";
    case 21: return "CW and Log";
    case 32: return "bulletin groups";
    case 33: return "message groups";
    case 43: return "table size";
    case 44: return "checkpoint period";
    default: return nullptr;
  }
}

}  // namespace

std::vector<std::string> SettingsSnapshot(Station& st) {
  std::vector<std::string> lines;
  std::istringstream in(ConfigText(st));
  for (std::string line; std::getline(in, line);) {
    // getline splits at the line feed only, so a carriage return would stay at the end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  if (lines.size() >= 1) MaskOwnRow(lines[0]);
  if (lines.size() >= 2) MaskStatusRow(lines[1]);
  // The line is emptied, not removed, so that index + 1 remains the line number for those after
  // it.
  if (lines.size() >= kMapViewLine) lines[kMapViewLine - 1].clear();
  return lines;
}

void NoteSettingsChanges(Station& st, const std::vector<std::string>& before) {
  const std::vector<std::string> after = SettingsSnapshot(st);
  std::vector<int>& touched = st.store.TouchedSettings;
  for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    // A line that only one of the snapshots has counts as changed.
    const bool same = i < before.size() && i < after.size() && before[i] == after[i];
    const int line = static_cast<int>(i) + 1;
    // The list grows from key to key, so a line already in it is not added again.
    if (!same && std::find(touched.begin(), touched.end(), line) == touched.end()) touched.push_back(line);
  }
  std::sort(touched.begin(), touched.end());
}

void SettingsSaved(Station& st) {
  st.store.TouchedSettings.clear();
  st.store.SavedSettings = SettingsSnapshot(st);
  st.store.FirstRunUnsaved = 0;
}

std::vector<int> UnsavedSettings(Station& st) {
  const std::vector<std::string> now = SettingsSnapshot(st);
  const std::vector<std::string>& saved = st.store.SavedSettings;
  std::vector<int> lines;
  for (int line : st.store.TouchedSettings) {
    const size_t i = static_cast<size_t>(line - 1);
    // A touched line that was set back to its saved value drops out here, though it stays in
    // TouchedSettings.
    const bool same = i < now.size() && i < saved.size() && now[i] == saved[i];
    if (!same) lines.push_back(line);
  }
  return lines;
}

std::string UnsavedSettingsText(Station& st) {
  std::vector<std::string> names;
  if (st.store.FirstRunUnsaved) names.push_back("the first-time set-up");
  std::string numbered;
  int count = 0;
  for (int line : UnsavedSettings(st)) {
    if (const char* name = LineName(line)) {
      names.push_back(name);
    } else {
      numbered += (count++ ? ", " : "") + std::to_string(line);
    }
  }
  if (count > 0) names.push_back((count > 1 ? "lines " : "line ") + numbered);
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

void SaveSettingsOnQuit(Station& st) {
  const std::string changed = UnsavedSettingsText(st);
  if (changed.empty() || !QuitAsksQuestions(st)) return;
  const std::string answer =
      AskWithDefault(st, "Settings changed (" + changed + "): save to " + st.store.CfigName + "? (Y/n)", "Y");
  if (st.platform.host && st.platform.host->QuitRequested()) return;  // no answer: the program names them
  // An answer starting with N skips the write and goes on to SettingsSaved; a failed write returns
  // first, so the changes still count as unsaved.
  if (UCase(Left(Trim(answer), 1)) != "N" && !WriteConfigFile(st)) return;
  SettingsSaved(st);  // saved, or left unsaved by the operator's own choice
}

}  // namespace tavro
