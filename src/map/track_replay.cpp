/*
 * Plays recorded station rows back on the map, one per step, from the history buffer or from a
 * file. Both sources become a list of lines that ReplayTracks filters by call, plots and paces,
 * while keys typed between steps change speed, view or pause. Dead reckoning is switched off
 * during the run and restored afterwards. Rows pass through a spare element of the station table,
 * so the real stations are not overwritten.
 */
#include "map/track_replay.h"

#include "console/prompts.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/follow_station.h"
#include "map/map_draw.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/plot_station.h"
#include "map/zoom.h"

namespace tavro {

namespace {

// State of one run: the keys change it, StepWait acts on it, and the loop in ReplayTracks ends
// when running turns false.
struct Replay {
  double delay_s = 0.4;
  bool paused = false;
  bool running = true;
};

void Redraw(Station& st) {
  SelectMapForView(st);
}

void ShowTitle(Station& st, const std::string& text, int colour) { WriteAt(st, 1, 61, Fit(text, 20), colour); }

// The replay keys; zoom keys act on the view at once.
void ReplayKey(Station& st, Replay& r, const std::string& key) {
  const std::string k = UCase(key);
  if (k == "C") Toggle(st.map.CallsOn);
  else if (k == "F") r.delay_s = 0.02;
  else if (k == "M") r.delay_s = 0.4;
  else if (k == "S") r.delay_s = 1.6;
  else if (k == "D") Toggle(st.map.ReplayDots);
  else if (k == "Q") r.running = false;
  else if (k == " ") Redraw(st);
  else if (k == "P") {
    r.paused = !r.paused;
    // The blank text has the same 29 characters as the notice, so it wipes all of it.
    WriteAt(st, 1, 51, r.paused ? " PAUSE!  Hit (P) to continue " : Space(29), 14);
  } else if (key == ExtendedKey(73) || key == ExtendedKey(81) || key == ExtendedKey(71)) {
    // 73, 81 and 71 are the PC scan codes of PgUp, PgDn and Home: zoom factors 2, 0.5 and 1.
    Zoom(st, key == ExtendedKey(73) ? 2 : key == ExtendedKey(81) ? 0.5 : 1);
    Redraw(st);
  }
}

// Keys and the wait after a step; a pause waits for the next key.
void StepWait(Station& st, Replay& r) {
  // Keys are handled before the wait, so a quit returns without delay, while a new speed already
  // applies to this step.
  Platform& p = st.platform;
  do {
    while (p.keyboard && p.keyboard->Pending()) ReplayKey(st, r, p.keyboard->Poll());
    if (p.host->QuitRequested()) r.running = false;
    if (!r.running) return;
    // During a pause the loop comes round every 0.1 s, which keeps the keys responsive without
    // spinning.
    p.host->Wait(r.paused ? 0.1 : r.delay_s);
  } while (r.paused);
}

// The row a replay line stands for, "" when the line ends the replay.
bool ReplayRow(const ReplaySource& source, std::string line, std::string& row) {
  if (source.backup_format) {
    if (Left(line, 2) != "p,") return false;
    line = Mid(line, 3);
  }
  // A dot in column 30 marks a row with seven extra characters; dropping columns 11 to 17 moves
  // the dot to column 23.
  if (CharAt(line, 30) == '.') line = Left(line, 10) + Mid(line, 18);
  row = Fit(line, 80);
  return true;
}

void ShowStep(Station& st, const std::string& row, bool tracked) {
  WriteAt(st, st.core.TextRows, 1, Fit(row, 79), 11);
  // The map follows and is redrawn before the row is plotted, so the new point lands on the new
  // view.
  if (tracked) {
    const LinePosition pos = ParseLinePosition(row);
    if (FollowStation(st, pos.lat, pos.lon)) Redraw(st);
  }
  // The index just past the ordinary stations; StationLine must therefore hold at least
  // StationCapacity + 1 elements.
  const int scratch = st.table.StationCapacity;
  st.table.StationLine[static_cast<size_t>(scratch)] = row;
  PlotStation(st, 1, scratch, "", 0, 0);
}

}  // namespace

void ReplayTracks(Station& st, const ReplaySource& source, const std::string& call) {
  Settings& s = st.settings;
  const int dead_reckoning = s.DeadReckoning;
  s.DeadReckoning = 0;
  // An empty call means all rows. The later test compares the start of the row, so "AB1" also lets
  // "AB1CD" through.
  const std::string tracked = call == "ALL" ? "" : call;
  Redraw(st);
  ShowTitle(st, "* REPLAYING TRACKS *", 11);
  MapPrompt(st, " REPLAY CMDS: PgUp/Dn, HOME, Dots, Calls, Fast, Med, Slow, Pause, Quit ", 11);
  Replay r;
  size_t next = 0;
  // Leading lines of a backup are skipped here because ReplayRow ends the replay at the first line
  // without "p,".
  if (source.backup_format)
    while (next < source.lines.size() && Left(source.lines[next], 2) != "p,") ++next;
  for (; r.running && next < source.lines.size(); ++next) {
    std::string row;
    if (!ReplayRow(source, source.lines[next], row)) break;
    if (!tracked.empty() && Left(row, static_cast<int>(tracked.size())) != tracked) continue;
    ShowStep(st, row, !tracked.empty());
    StepWait(st, r);
  }
  ShowTitle(st, source.name, st.platform.screen ? st.platform.screen->Background() : 0);
  // Following and zooming may have moved the map, so the cursor is put at its present centre.
  st.map.CursorLat = st.map.MapCenterLat;
  st.map.CursorLon = st.map.MapCenterLon;
  s.DeadReckoning = dead_reckoning;
  st.map.ReplayDots = 0;
  st.table.StationLine[static_cast<size_t>(st.table.StationCapacity)] = Space(80);
}

void ReplayHistory(Station& st) {
  ReplaySource source;
  source.name = "History";
  const CoreState& c = st.core;
  // The history counts from 1; the second test keeps the index inside the buffer if the count is
  // larger.
  for (int i = 1; i <= c.HistoryCount && static_cast<size_t>(i) < c.HistoryBuffer.size(); ++i)
    source.lines.push_back(c.HistoryBuffer[static_cast<size_t>(i)]);
  ReplayTracks(st, source, UCase(Trim(AskWithDefault(st, "Enter one Call to TRACK, or hit ENTER to see ALL", ""))));
}

// "TK010203" becomes "HSTS\TK010203.HST"; "DAYBK" becomes "BAKS\DAYBK.BK" and returns true, since
// the last two letters decide. A name with a drive, a leading backslash or ".." gets no folder.
bool TrackFilePath(std::string& name) {
  const bool backup = UCase(Right(name, 2)) == "BK";
  const char* folder = backup ? "BAKS" : "HSTS";
  if (Instr(name, ".", 3) == 0) name += backup ? ".BK" : ".HST";
  if (Mid(name, 2, 1) != ":" && Left(name, 1) != "\\" && Left(name, 2) != "..") name = std::string(folder) + "\\" + name;
  return backup;
}

namespace {

void ShowTrackFiles(Station& st) {
  if (st.platform.screen) st.platform.screen->Cls();
  WriteAt(st, 2, 1, "History files are saved on a FILES-SAVE cmd, or automatically after every 100", 15);
  WriteAt(st, 3, 1, "posit's *IF*  CONTROLS-LOG is ON.   Filenames are  TKddhhmm.hst.   Edit files", 15);
  WriteAt(st, 4, 1, "together if needed.", 15);
  int row = 6;
  for (const std::string& n : st.platform.files->List("HSTS\\*.*"))
    if (Left(n, 1) != "." && row < st.core.TextRows - 4) WriteAt(st, row++, 1, n, 7);
}

}  // namespace

void ReplayTrackFile(Station& st) {
  ShowTrackFiles(st);
  st.map.LastReplayName = Trim(AskWithDefault(st, "Enter Track File above, or filename.BK from BAKS directory", st.map.LastReplayName));
  if (st.map.LastReplayName.empty()) return;
  ReplaySource source;
  source.name = st.map.LastReplayName;
  // A copy, because TrackFilePath rewrites its argument and the name as typed is the default for
  // the next time.
  std::string path = st.map.LastReplayName;
  source.backup_format = TrackFilePath(path);
  std::string text;
  try {
    text = st.platform.files->Read(path);
  } catch (const PlatformError&) {
    MapPrompt(st, "FILE ERROR!", 12);
    return;
  }
  source.lines = SplitLines(text);
  ReplayTracks(st, source, UCase(Trim(AskWithDefault(st, "Enter one Call to TRACK, or hit ENTER to see ALL", ""))));
  Redraw(st);
}

}  // namespace tavro
