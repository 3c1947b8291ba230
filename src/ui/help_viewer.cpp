/*
 * Shows the help screens and pages text files on a screen whose last row is kept for the key
 * hints. HelpMenu picks a topic; HelpFile and ReadmeFiles leave a name in FileName and call
 * ShowTextFile, which turns it into a path, reads it under the error trap and hands the lines to
 * PageThrough. That loop prints into a PagerWindow and decides by a line counter when to wait for
 * a key. FileName is the shared state and has to be set before ShowTextFile runs.
 */
#include "ui/help_viewer.h"

#include <deque>

#include "console/prompts.h"
#include "console/screen_rows.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "map/map_file.h"
#include "map/map_state.h"
#include "map/symbol_chart.h"
#include "platform/memory_info.h"
#include "tx/status_lines.h"
#include "tavro_version.h"
#include "ui/list_pages.h"

namespace tavro {

namespace {

// Counted from the last key, or from the start of paging, not from the moment a page filled up.
constexpr double kGiveUpSeconds = 80;
constexpr int kTextColour = 7;

// The lines of a text, without their line ends.
// The rows above the pager's footer, scrolled like a terminal.
class PagerWindow {
 public:
  explicit PagerWindow(Station& st) : st_(st), rows_(st.core.TextRows - 1) {}
  void Print(const std::string& line) {
    shown_.push_back(Left(line, 80));
    if (static_cast<int>(shown_.size()) <= rows_) {
      WriteAt(st_, static_cast<int>(shown_.size()), 1, shown_.back(), kTextColour);
      return;
    }
    // Once the window is full, each new line pushes out the oldest and all rows are written again.
    shown_.pop_front();
    for (int r = 1; r <= rows_; ++r) {
      ClearRow(st_, r);
      WriteAt(st_, r, 1, shown_[static_cast<size_t>(r - 1)], kTextColour);
    }
  }

 private:
  Station& st_;
  int rows_;
  std::deque<std::string> shown_;
};

// A key without waiting while lines are still to come; once the page is
// full, a wait for the rest of the give-up time (false when it passed).
bool PagerKey(Station& st, bool page_full, double last_key, std::string& key) {
  if (!page_full) {
    key = st.platform.keyboard->Poll();
    return true;
  }
  // With the last key 30 seconds ago the wait is 50 seconds; with nothing left it gives up without
  // waiting.
  const double left = kGiveUpSeconds - (st.platform.clock->Monotonic() - last_key);
  key = left > 0 ? WaitForKey(st, left) : std::string();
  return !key.empty();
}

// The text of the file, or false when the error trap took its failure.
bool ReadShown(Station& st, const std::string& path, std::string& text) {
  st.core.FileName = path;
  return RunTrapped(st, [&] { text = st.platform.files->Read(path); });
}

// n counts the lines printed since the last page turn. With 25 rows the window holds 24, so a
// README page of 22 lines leaves two earlier lines in view. When the lines run out the loop ends
// and the last of them stay on the screen.
void PageThrough(Station& st, std::deque<std::string> lines, int page_lines) {
  Platform& p = st.platform;
  PagerWindow window(st);
  double last_key = p.clock->Monotonic();
  int n = 0;
  while (!lines.empty()) {
    if (n < page_lines) {
      window.Print(lines.front());
      lines.pop_front();
      ++n;
    }
    std::string k;
    if (!PagerKey(st, n >= page_lines, last_key, k)) break;
    k = UCase(k);
    if (!k.empty()) last_key = p.clock->Monotonic();
    if (k.size() == 2 && k[0] == '\0') {
      if (k[1] == 'Q') n = 0;  // Page Down
      // Leaves room for exactly one more line before the next wait.
      if (k[1] == 'P') n = page_lines - 1;  // Down arrow
    } else if (k == " " || k == "\r") {
      n = 0;
    }
    if (k == "Q" || p.clock->Monotonic() - last_key > kGiveUpSeconds || p.host->QuitRequested()) break;
  }
}

void ShowMemory(Station& st) {
  const StationTable& t = st.table;
  // Free rows of both tables are added: 380 for stations and 150 for status lines make 530, each
  // counted at the station table's line width.
  const long long rows_free = (t.StationCapacity - t.StationCount) + (t.StatusCapacity - t.StatusCount);
  const long long table_bytes = rows_free * StationTable::kLineWidth;
  WriteAt(st, 1, 52, " Memory:" + Str(static_cast<double>(table_bytes)) + Str(static_cast<double>(FreeMemoryBytes())), 14);
}

// The frame over the general help: white round the page, yellow under
// its title row and above the footer.
void DecorateHelpPage(Station& st) {
  Screen& s = *st.platform.screen;
  const int bottom = TextRowBottom(st, st.core.TextRows - 1);
  s.Box(0, 0, Screen::kWidth - 1, bottom, 15);
  s.Line(0, TextRowBottom(st, 1) + 1, Screen::kWidth - 1, TextRowBottom(st, 1) + 1, 14);
  s.Line(0, bottom - 1, Screen::kWidth - 1, bottom - 1, 14);
}

void ShowTitle(Station& st) {
  ShowTextPage(st);
  const int middle = st.core.TextRows / 2;
  WriteAt(st, middle - 2, 36, "T A V R O", 15);
  WriteAt(st, middle, 22, std::string("an APRS station, version ") + kVersion, 14);
  WriteAt(st, middle + 2, 27, "F1 for HELP, SPACE for the map", 11);
  st.core.DisplayMode = "HELP";
  AskMenu(st, "H");
}

void HelpFile(Station& st, const std::string& mode, const std::string& name) {
  // An empty mode leaves DisplayMode as it was.
  if (!mode.empty()) st.core.DisplayMode = mode;
  st.core.FileName = name;
  ShowTextFile(st, kSystemDir);
}

}  // namespace

void ShowDigiHelp(Station& st) { HelpFile(st, "VIA", "UNPROTO2.sys"); }

PagerFile PagerFileFor(const Station& st, const std::string& name, int dir_code) {
  PagerFile f;
  f.path = name;
  // A dot among the last five characters counts as an extension: TAVROHLP.sys stays as it is,
  // while NOTES becomes NOTES.TXT and, from the README folder, README\NOTES.TXT.
  if (Instr(Right(f.path, 5), ".") == 0) f.path += ".TXT";
  f.page_lines = st.core.TextRows - 3;
  if (dir_code != kUnchanged) {
    if (dir_code != kSystemDir) {
      f.path = "README\\" + f.path;
    } else {
      f.path = "SYSTEM\\" + f.path;
      f.page_lines = st.core.TextRows - 2;
    }
  }
  return f;
}

void ShowTextFile(Station& st, int dir_code) {
  const PagerFile f = PagerFileFor(st, st.core.FileName, dir_code);
  st.core.FileName = f.path;
  ShowTextPage(st);
  WriteAt(st, 1, 1, "Loading " + f.path + "...", 15);
  std::string text;
  // The trap has already dealt with the failure, so there is nothing to page and the footer is not
  // drawn.
  if (!ReadShown(st, f.path, text)) return;
  ClearRow(st, 1);
  const int bottom = st.core.TextRows;
  ShowFramedRow(st, bottom, " F1(HELP)-FILES:   Use Down arrow key and PgDN to scroll.  Q to QUIT.", 11);
  const std::vector<std::string> lines = SplitLines(text);
  PageThrough(st, std::deque<std::string>(lines.begin(), lines.end()), f.page_lines);
  ClearRow(st, bottom);
}

void ReadmeFiles(Station& st) {
  ShowTextPage(st);
  WriteAt(st, 1, 1, "These TXT files are in the TAVRO\\README directory.  Select any to read using ", 15);
  WriteAt(st, 2, 1, "PgDn or the DOWN arrow", 15);
  std::vector<std::string> names;
  // If the listing fails the names stay empty, but the prompt still comes and a name can be typed.
  RunTrapped(st, [&] { names = st.platform.files->List("README\\*.*"); });
  int i = 0;
  for (const std::string& name : names) {
    // Five names share a row, 16 columns each and cut to 15 to keep a gap: the seventh name lands
    // in row 5, column 17. Names that no longer fit are not listed.
    const int row = 4 + i / 5;
    if (row > st.core.TextRows - 3) break;
    WriteAt(st, row, 1 + (i % 5) * 16, Left(name, 15), 11);
    ++i;
  }
  std::string name = AskWithDefault(st, "Enter filename", st.core.FileName);
  if (name == "END" || Trim(name).empty()) return;
  // "\" starts from the working directory: no name leaves it.
  const bool unchanged = name[0] == '\\';
  st.core.FileName = unchanged ? Mid(name, 2) : name;
  ShowTextFile(st, unchanged ? kUnchanged : kReadmeDir);
}

void ShowCdMap(Station& st) {
  if (!LoadNamedMap(st, "CD")) {
    ShowNotice(st, " CD.MAP is not in the MAPS folder", 12);
    return;
  }
  DrawMapScreen(st);
}

void HelpMenu(Station& st) {
  const std::string a = Left(AskMenu(st, "HELPs:  About, Digi, Files, Help, Maps, NEWuser, Symbols"), 1);
  if (a == "A") {
    ShowTitle(st);
  } else if (a == "D") {
    ShowDigiHelp(st);
    ShowStatusLines(st);
  } else if (a == "H") {
    // HelpFile returns only when paging is over, so the frame and the memory figures go over the
    // page the reader stopped at.
    HelpFile(st, "HELP", "TAVROHLP.sys");
    DecorateHelpPage(st);
    ShowMemory(st);
  } else if (a == "M") {
    // The drawing is left to the caller, which looks for this mode after the menu; a range already
    // above 512 is kept.
    st.core.DisplayMode = "CD";
    if (st.map.MapRange < 512) st.map.MapRange = 512;
  } else if (a == "N") {
    HelpFile(st, "", "SUMMARY.sys");
  } else if (a == "S") {
    ShowTextPage(st);  // the chart is drawn where text pages go, not over the map
    ShowSymbolChart(st);
  } else if (a == "F") {
    ReadmeFiles(st);
  }
}

}  // namespace tavro
