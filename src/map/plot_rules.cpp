/*
 * Decides how a station row is shown: whether a filter lets it through, its colour, its range
 * circle, its course and speed, and its hop count. The functions work from fixed 1-based columns
 * of the row or from the path text, and they change nothing in the Station. They do not depend on
 * one another's results, except that PassesFilter checks the slot before FilterAdmits indexes the
 * table with it.
 */
#include "map/plot_rules.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"

namespace tavro {

namespace {

bool In(char c, std::string_view set) { return c != 0 && set.find(c) != std::string_view::npos; }

// In the "/" table just two symbols count as weather; any other table character uses the longer
// set.
bool IsWeather(char table, char sym) {
  if (table == '/') return sym == '_' || sym == 'W';
  return In(sym, "(*:<@BDEFGHIJTW_egptw{");
}

bool IsMobile(char table, char sym) {
  if (table == '/') return In(sym, ";'<=>0COPRSUXY[^abefgjkpsuv");
  return In(sym, "/0>AKS^mnsuv");
}

bool IsObject(char type) { return type == '+' || type == '*'; }

bool FilterAdmits(const Station& st, int slot, std::string_view code, std::string_view filter) {
  const std::string& line = st.table.StationLine[slot];
  const char table = CharAt(code, 1), sym = CharAt(code, 2), type = CharAt(line, 11);
  // A filter may also be a symbol code itself, in which case only rows with exactly that code
  // pass; any other unknown filter rejects the row.
  if (filter.empty() || filter == "DoT" || filter == code) return true;
  if (filter == "DoD") return In(sym, "#&I") || (table != '/' && (sym == '_' || sym == 'W'));
  if (filter == "DoH" || filter == "DoV") {
    // A slot without a path entry reads as a blank, so it fails "DoH" and passes "DoV".
    char heard = slot < static_cast<int>(st.table.StationPath.size()) ? CharAt(st.table.StationPath[slot], 1) : ' ';
    bool hf = In(heard, "hg1");
    return filter == "DoH" ? hf : !hf;
  }
  if (filter == "DoW") return IsWeather(table, sym);
  if (filter == "DoM") return IsMobile(table, sym);
  if (filter == "DoA") return IsMobile(table, sym) || IsObject(type);
  if (filter == "DoN") return IsWeather(table, sym) || IsMobile(table, sym);
  if (filter == "obj") return IsObject(type);
  if (filter == "spcl") return In(CharAt(line, 10), "TASR");
  return false;
}

int Digit(std::string_view text, int col) {
  char c = CharAt(text, col);
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

int StationColour(std::string_view line, int flags) {
  if (flags == 2) return 1;
  int c = 12;
  // An "A" in column 10 keeps 12 whatever the type in column 11 says.
  if (CharAt(line, 10) != 'A') {
    switch (CharAt(line, 11)) {
      case '@':
      case '=': c = 15; break;
      case '*': c = 13; break;
      case '[':
      case '/':
      case '>':
      case '!': c = 7; break;
      case '_': c = 1; break;
      case '+': c = 14; break;
      case '-': c = 8; break;
      default: c = 12; break;
    }
  }
  // The message code in columns 51 to 54 is checked last and overrides the type: a row of type "="
  // with "/M5/" becomes 14, not 15.
  const std::string_view message = MidView(line, 51, 4);
  if (message == "/M7/") c = 12;
  if (message == "/M6/") c = 4;
  if (message == "/M5/") c = 14;
  if (message == "/M4/") c = 6;
  return c;
}

bool PassesFilter(const Station& st, int slot, std::string_view code, std::string_view filter) {
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return false;
  // A mark in column 10 or the icons mode lets the row through before the filter is looked at.
  if (st.map.IconsMode || CharAt(st.table.StationLine[slot], 10) != ' ') return true;
  return FilterAdmits(st, slot, code, filter);
}

PhgCircle PhgRange(std::string_view text, int plot_mode) {
  PhgCircle out;
  std::string kind = Left(text, 3);
  if (kind == "PHG" || kind == "DFS") {
    out.df = kind == "DFS";
    // The floor of 0.8 stands in for digit 0, which would otherwise give a range of zero or, in
    // the DFS case below, a division by zero.
    double p = std::max(std::pow(Digit(text, 4), 2.0), 0.8);
    // In plot mode 2 the digit works inversely, so a higher strength draws a smaller circle; other
    // modes ignore it.
    if (out.df) p = plot_mode == 2 ? 10 / p : 10;
    int code = static_cast<unsigned char>(CharAt(text, 5)) - 48;
    // The height code may run past "9" into the following characters, doubling each step; codes
    // outside 1 to 20 give 10.
    double h = code >= 1 && code <= 20 ? 10 * std::pow(2.0, code) : 10;
    double g = std::pow(10.0, Digit(text, 6) / 10.0);
    out.directivity = std::min(Digit(text, 7) * 45.0, 360.0);
    // "PHG5132" has p = 25, h = 20 and g = 2.0, so the range is sqrt(40 * sqrt(2.5)), about 7.9,
    // with a directivity of 90.
    out.range = std::sqrt(2 * h * std::sqrt(p * g / 20));
  } else if (kind == "Rng") {
    out.range = Val(Mid(text, 4, 4));
  } else if (kind == "WAR") {
    out.range = Val(Mid(text, 4, 2));
    out.second = Val(Mid(text, 6, 2));
  }
  if (plot_mode == 99 || plot_mode == 98) out.range /= 2;
  return out;
}

CourseSpeed RowCourseSpeed(std::string_view line) {
  CourseSpeed cs;
  const std::string_view ext = MidView(line, 38, 3);
  const char sep = CharAt(line, 41);
  // Columns 38 to 40 hold either a course or the tag of a range extension, so the tags are ruled
  // out first.
  if (ext == "PHG" || ext == "DFS" || ext == "Rng" || ext == "WAR" || !In(sep, "/@1")) return cs;
  const std::string_view course = ext;
  // A "g" in column 45 means that the three characters after it are used as the speed instead.
  const std::string_view speed = CharAt(line, 45) == 'g' ? MidView(line, 46, 3) : MidView(line, 42, 3);
  cs.given = true;
  cs.course = Instr(course, "%") ? 0 : Val(course);
  cs.speed = Instr(speed, "%") ? 0 : Val(speed);
  // A "1" in the separator's place is also the thousands digit: "0451250" is course 45, speed
  // 1250.
  if (sep == '1') cs.speed += 1000;
  return cs;
}

int HopCount(std::string_view path) {
  int hops = 0;
  std::string suffix;
  // The search starts at column 2, so a star in front of the path is ignored. Commas up to the
  // star are counted as hops, and a WIDE next to it adds those already used.
  int star = Instr(path, "*", 2);
  if (star > 0) {
    for (int i = 1; i <= star; ++i)
      if (CharAt(path, i) == ',') ++hops;
    if (Mid(path, star + 2, 4) == "WIDE") {
      suffix = Mid(path, star + 6, 3);
      if (CharAt(suffix, 2) == ':') suffix = Left(suffix, 2);
    } else if (star > 5 && Mid(path, star - 5, 4) == "WIDE") {
      suffix = Mid(path, star - 1, 2);
    }
  } else {
    int colon = Instr(path, ":");
    if (colon > 5) {
      if (Mid(path, colon - 5, 4) == "WIDE")
        hops = Digit(path, colon - 1);
      else
        suffix = Mid(path, colon - 3, 3);
    }
  }
  if (suffix.empty() || Instr(path, "TCPIP") > 0) return hops;
  static constexpr std::string_view kAdds[] = {"7-6,6-5,5-4,4-3,3-2,2-1,1:,1*", "7-5,6-4,5-3,4-2,3-1,2:,2*",
                                               "7-4,6-3,5-2,4-1,3:,3*",         "7-3,6-2,5-1,4:,4*",
                                               "7-2,6-1,5:,5*",                 "7-1,6:,6*"};
  // Row k lists the suffixes worth k + 1 hops, the difference between the two numbers. In
  // "AB,CD*,WIDE5-3:" the comma gives 1 and "5-3" adds 2, so the result is 3; an unused "3-3" is
  // in no row and adds nothing.
  for (int k = 0; k < 6; ++k)
    if (Instr(kAdds[k], suffix) > 0) hops += k + 1;
  return hops;
}

// Each colour takes two digits and a comma, so the leading zeros are needed to keep the step at 3:
// 4 hops read column 13, "09". The table covers 0 to 7 hops.
int HopColour(int hops) { return IVal(Mid("12,14,13,11,09,03,01,08", 3 * hops + 1, 2)); }

}  // namespace tavro
