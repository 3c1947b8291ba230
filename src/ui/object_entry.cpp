/*
 * Builds and changes station rows, which are fixed-column strings of 80 characters, through a
 * chain of operator prompts. A new object is composed from the cursor position and a name, run
 * through the report dialog and added to the table only once accepted; a hooked station is edited
 * or moved on a copy of its row. Both end in CommitEdit. CurrentSlot tells the dialog whose row it
 * is working on, so it has to be set before the dialog opens.
 */
#include "ui/object_entry.h"

#include <algorithm>
#include <cmath>

#include "console/console_state.h"
#include "console/prompts.h"
#include "console/screen_rows.h"
#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "devices/df_unit.h"
#include "map/hooked_readout.h"
#include "map/map_state.h"
#include "map/symbol_names.h"
#include "ui/commit.h"
#include "ui/object_commit.h"
#include "ui/row_commands.h"

namespace tavro {

namespace {

constexpr int kConfirmTries = 99;

void ShowPreview(Station& st, const std::string& t) {
  ShowFramedRow(st, st.core.TextRows - 3, " POS: " + Left(t, 74), 11);
}

void PickSymbol(Station& st, std::string& t) {
  std::optional<std::string> code = ChooseSymbol(st);
  if (!code || code->size() < 2) return;
  SetChar(t, 27, (*code)[0]);
  SetChar(t, 37, (*code)[1]);
}

// Course and speed of an ordinary symbol; the comment then starts at 46.
void EnterCourseSpeed(Station& st, std::string& t) {
  // A slash in column 41 marks existing course and speed fields; without it both defaults are 0,
  // so other text is not read as numbers.
  const bool has_fields = CharAt(t, 41) == '/';
  int course = has_fields ? IVal(Mid(t, 38, 3)) : 0;
  int speed = has_fields ? IVal(Mid(t, 42, 3)) : 0;
  AskNumber(st, course, "Enter new COURSE");
  AskNumber(st, speed, "Enter new SPEED");
  if (st.core.CurrentSlot == 0) st.map.OwnHeading = course;
  const std::string field = Digits(std::abs(course), 3) + "/" + Digits(std::abs(speed), 3) + "/";
  // The field fills columns 38 to 45, as in "090/012/". When both are zero nothing is written, so
  // a row without course and speed keeps what stands there.
  if (field != "000/000/") SetMid(t, 38, field);
}

// The corner offset of an area on one axis: degrees to its encoded digits.
int AreaOffset(double degrees) {
  // The square root gives small areas finer steps: 1 degree becomes 38. The cap of 99 keeps the
  // value to two digits and is reached at about 6.5 degrees.
  return std::min(99, static_cast<int>(std::sqrt(std::fabs(degrees) * 1500 + 1)));
}

// Shape, size and colour of an area object: the map centre is its position
// and the cursor its corner. Returns the width text for a line's band.
std::string EnterAreaFields(Station& st, std::string& t) {
  const MapState& m = st.map;
  const int x = AreaOffset(m.MapCenterLon - m.CursorLon);
  const int y = AreaOffset(m.MapCenterLat - m.CursorLat);
  if (x >= 99 || y >= 99) {
    ShowNotice(st, "WARNING:  Size truncated to 400 miles. ", 14);
    Beep(st, 1);
  }
  const int k = Instr("BCLT", Left(AskMenu(st, "Type of AREA:  Box, Circle, Line, or Triangle"), 1));
  std::string width;
  if (k == 0) return width;
  // Box, circle, line and triangle become 4, 0, 1 and 3. Filling adds 5, so a filled box is 9; a
  // line is never filled but becomes 6 when its corner lies east.
  int type = "4013"[k - 1] - '0';
  if (type != 1) {
    if (Left(AskMenu(st, "Fill it with color [N]"), 1) == "Y") type += 5;
  } else {
    int w = 0;
    AskNumber(st, w, "Enter half-width if box either-side-of-line");
    if (w > 0) width = "{" + Digits(w, 3) + "}";
    if (m.CursorLon < m.MapCenterLon) type = 6;  // west positive: the corner lies east
  }
  std::string colour = Trim(AskWithDefault(st, "Select color.  (0 to 8 are dim, 9 to 15 are bright)", "5"));
  if (colour.empty() || colour.size() > 2) colour = "5";
  const std::string speed = (colour.size() == 1 ? "/" + colour : colour) + Digits(x, 2);
  // Seven columns from 38: an unfilled box with offsets y 12 and x 20 gives "412/520" in colour 5
  // and "4121220" in colour 12. The slash stands in for the missing colour digit and keeps the
  // width fixed.
  SetMid(t, 38, NumText(type) + Digits(y, 2) + speed);
  return width;
}

// The comment, as typed; a data extension typed first replaces course and
// speed from column 38.
void EnterComment(Station& st, std::string& t, int start, const std::string& width) {
  const std::string present = RTrim(Mid(t, start));
  AskWithDefault(st, "Enter Comments", present);
  const std::string typed = st.console.PromptText;
  if (typed.size() >= 3 && Instr("PHG-Rng-WAR", Left(typed, 3)) > 0) start = 38;
  const std::string comment = typed.empty() ? present : typed;
  // The blanks wipe the rest of a longer old comment. From column 38 there are 43 columns to
  // clear, which the 42 blanks and the three or more typed characters cover.
  SetMid(t, start, width + comment + Space(42));
}

void EnterTime(Station& st, std::string& t) {
  std::string when = Trim(AskWithDefault(st, "Enter DATE-TIME. (Use S if SAME)", st.core.UtcStamp));
  if (when != "S" && !when.empty()) SetMid(t, 12, Left(when, 7));
}

// Other answers beep and ask again, up to the try limit; running out counts as a refusal.
bool Confirmed(Station& st) {
  for (int i = 0; i < kConfirmTries; ++i) {
    const std::string k = Left(AskMenu(st, "New position report correct and accurate (y/n)"), 1);
    if (k == "Y") return true;
    if (k == "N" || st.platform.host->QuitRequested()) return false;
    Beep(st, 1);
  }
  return false;
}

}  // namespace

// All changes go to a copy, and image is assigned only after the final yes. The symbol is picked
// first because columns 27 and 37 decide which dialog follows and where the comment starts.
std::string EditReport(Station& st, std::string& image) {
  std::string t = Fit(image, 80);
  ShowPreview(st, t);
  PickSymbol(st, t);
  ShowPreview(st, t);
  int start = 46;
  std::string width;
  if (Column(t, 27, 1) + Column(t, 37, 1) == "\\l") {
    width = EnterAreaFields(st, t);
  } else if (CharAt(t, 37) == '\\') {
    EnterDfReport(st, t);
    start = 54;  // the DF fields stand before the comment
  } else {
    EnterCourseSpeed(st, t);
  }
  ShowPreview(st, t);
  EnterComment(st, t, start, width);
  SetChar(t, 10, '%');
  ShowPreview(st, t);
  EnterTime(st, t);
  ShowPreview(st, t);
  if (!Confirmed(st)) return "N";
  image = t;
  return "Y";
}

bool AddObject(Station& st) {
  if (!MapShown(st)) return false;
  std::string position = Fit(st.map.CursorPositionText, 18);
  if (!EnterPosition(st, position)) return false;
  const std::string name = AskWithDefault(st, "Enter callsign or object name to add", "");
  if (Trim(name).empty()) return false;
  CoreState& c = st.core;
  // The name fills columns 1 to 9, '+' stands in 11, the time in 12 to 18 and the position in 19
  // to 36. This lines up only while UtcStamp has seven characters.
  std::string image = Fit(Fit(name, 9) + " +" + c.UtcStamp + Fit(position, 18) + "/object", 80);
  // With no current slot the dialog cannot take this object's course for the own heading, and a
  // value still negative after AddStation shows that no row was made.
  c.CurrentSlot = -1;
  if (EditReport(st, image) != "Y") return false;
  AddStation(st, Left(image, 9));
  if (c.CurrentSlot < 0) return false;
  CommitEdit(st, c.CurrentSlot, image);
  ShowHooked(st, c.CurrentSlot);
  return true;
}

void EditHooked(Station& st, const std::string& key) {
  const int slot = st.core.HookedSlot;
  if (slot < 0 || slot > st.table.StationCount) return;
  st.core.CurrentSlot = slot;
  std::string image = Fit(st.table.StationLine[static_cast<size_t>(slot)], 80);
  // The position text spans columns 19 to 36 and so covers the symbol table in 27, which must be
  // saved and put back.
  const char table = CharAt(image, 27);
  if (!Trim(st.map.CursorPositionText).empty()) {
    SetMid(image, 19, Fit(st.map.CursorPositionText, 18));
    SetChar(image, 27, table);
  }
  // Only "E" opens the dialog; "M" goes straight on with the cursor position.
  if (key == "E" && (EditReport(st, image) != "Y" || st.settings.OperatorLock)) return;
  if (slot > 0) SetChar(image, 11, '+');
  CommitEdit(st, slot, image);
  ShowHooked(st, slot);
}

void DfReportOfOwnStation(Station& st) {
  std::string record = st.table.StationLine[0];
  EnterDfReport(st, record);
  // This bypasses CommitEdit, which would also make the position report due and release the hook.
  CommitUpdate(st, 0, record);
}

}  // namespace tavro
