/*
 * Converts between the station's settings and the line-by-line text of the configuration file.
 * Most lines are described by tables whose items reach a station field through a pair of
 * functions, and the writer and the reader walk the same tables, so a change to a table alters
 * both directions. Raw text lines, the labelled number, the saved views and the last two lines are
 * handled separately, and there the steps of ConfigText and ReadConfigText must stay in the same
 * order. The reader collects the numbers of lines that kept a setting, and KeptDefaultsText folds
 * them into a notice.
 */
#include "store/config.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "core/error_trap.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "rx/rx_state.h"
#include "store/item_reader.h"
#include "store/store_state.h"
#include "tx/port_setup.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

// One item of a configuration line: a number, a quoted text, or a reserved
// number written as 0 and ignored when read. A number outside [lo, hi]
// keeps the setting's value.
struct ConfigItem {
  // The kind decides which functions are set: the number pair, the text pair, or none for a
  // reserved item. The others are null, so the kind must be tested before a call.
  enum Kind { kNumber, kText, kReserved } kind;
  std::function<double(Station&)> get_number;
  std::function<void(Station&, double)> set_number;
  std::function<std::string(Station&)> get_text;
  std::function<void(Station&, const std::string&)> set_text;
  // Both bounds are inclusive and are checked only on reading; writing puts out the field as it
  // stands.
  double lo = 0, hi = 0;
};

// Flags and codes fit a 16-bit number; other numbers of the file stay far
// below a million.
constexpr double kIntLimit = 32767;
constexpr double kRealLimit = 1e6;

// The field is a callable that returns a reference into the station it is given. The item
// therefore holds no station of its own, and one table serves whichever station is passed in.
template <typename Field>
ConfigItem Number(Field field, double lo, double hi) {
  return {ConfigItem::kNumber,
          [field](Station& st) { return static_cast<double>(field(st)); },
          [field](Station& st, double v) {
            using T = std::remove_reference_t<decltype(field(st))>;
            // For an integer field the cast drops a fraction, so a value of 2.7 is stored as 2.
            field(st) = static_cast<T>(v);
          },
          nullptr, nullptr, lo, hi};
}

template <typename Field>
ConfigItem Number(Field field) {
  using T = std::remove_reference_t<decltype(field(std::declval<Station&>()))>;
  const double limit = std::is_integral_v<T> ? kIntLimit : kRealLimit;
  return Number(field, -limit, limit);
}

// A text item has no bounds: whatever is read is stored, and its line is not noted.
template <typename Field>
ConfigItem Text(Field field) {
  return {ConfigItem::kText, nullptr, nullptr, [field](Station& st) { return std::string(field(st)); },
          [field](Station& st, const std::string& v) { field(st) = v; }};
}

ConfigItem Reserved() { return {ConfigItem::kReserved, nullptr, nullptr, nullptr, nullptr}; }

constexpr double kDaySeconds = 86400;
constexpr double kMaxRange = 8192;
constexpr double kMaxBaud = 4000000;

// The auto& return lets the same lambda serve for reading and for assigning; plain auto would hand
// back a copy and the setter could not reach the station.
#define FIELD(expr) [](Station & s) -> auto& { return expr; }

// Lines 4 to 7 and 10 to 30 (items), in file order; raw lines are handled
// around them.
std::vector<std::vector<ConfigItem>> ItemLines4To7() {
  return {
      {Text(FIELD(s.settings.TncPortName)), Text(FIELD(s.settings.Port1Device))},
      {Number(FIELD(s.settings.TncType)), Number(FIELD(s.tx.DualBandMode))},
      {Number(FIELD(s.settings.TncPresent)), Number(FIELD(s.settings.TncBaud), 0, kMaxBaud), Text(FIELD(s.tx.HfAlias))},
      {Number(FIELD(s.map.MapCenterLat), -90, 90), Number(FIELD(s.map.MapCenterLon), -180, 180),
       Number(FIELD(s.map.MapRange), 0, kMaxRange)},
  };
}

std::vector<std::vector<ConfigItem>> ItemLines10To30() {
  // The index has to be captured by value, which the capture-free FIELD lambda cannot do.
  auto alarm = [](int i) {
    return Number([i](Station& s) -> auto& { return s.settings.WxAlarmLimits[i]; });
  };
  return {
      {Number(FIELD(s.settings.HfBand))},
      {Number(FIELD(s.settings.GpsOnDevicePort)), Text(FIELD(s.settings.DevicePortName))},
      {Number(FIELD(s.settings.GpsViaTnc)), Number(FIELD(s.settings.HspMode)),
       Number(FIELD(s.tx.DeviceBaud), 0, kMaxBaud)},
      {Number(FIELD(s.settings.WxStationKind)), Number(FIELD(s.tx.RainGaugeUnit)), Number(FIELD(s.settings.LogWxAll))},
      {Number(FIELD(s.settings.DfUnitKind)), Number(FIELD(s.settings.DfSinglePortMode))},
      {Number(FIELD(s.settings.GpsStreets)), Number(FIELD(s.tx.NmeaOutMode))},
      {Number(FIELD(s.settings.AutoSpaceMode)), Number(FIELD(s.settings.SpaceMode))},
      {Number(FIELD(s.settings.DeviceRefreshRate), 0, kDaySeconds), Number(FIELD(s.tx.DeviceTxRate), 0, kDaySeconds)},
      {Number(FIELD(s.settings.DgpsForward)), Reserved()},
      {Number(FIELD(s.settings.TimeZone), -24, 24), Number(FIELD(s.settings.ClockIsUtc)), Number(FIELD(s.rx.AprsOnlyFilter))},
      {Number(FIELD(s.settings.BeepsOff)), Number(FIELD(s.settings.ScreenSaverEnabled))},
      {Reserved(), Number(FIELD(s.settings.CwSpeed), 1, 99), Number(FIELD(s.settings.LogEnabled))},
      {Number(FIELD(s.settings.FrequencyMark)), Number(FIELD(s.tx.PositionFormat))},
      {Number(FIELD(s.settings.RedrawPeriod), 0, kDaySeconds), Number(FIELD(s.settings.MagVar), -180, 180),
       Number(FIELD(s.settings.GroundElevation))},
      {alarm(0), alarm(1), alarm(2), alarm(3), alarm(4), alarm(5)},
      {Text(FIELD(s.tx.VhfAlias)), Number(FIELD(s.core.AltTextRows), 0, 43), Text(FIELD(s.settings.AltNetAddress))},
      {Number(FIELD(s.settings.OperatorLock)), Number(FIELD(s.settings.RedrawEnabled)), Number(FIELD(s.settings.PlotSetting)),
       Number(FIELD(s.map.JustWxAlways))},
      {Number(FIELD(s.tx.ZipLanMode)), Number(FIELD(s.settings.LanInterval), 0, kDaySeconds), Text(FIELD(s.settings.LanPath))},
      {Reserved(), Reserved()},
      {Text(FIELD(s.settings.LanBackupMode)), Number(FIELD(s.settings.GpsOutAll)), Number(FIELD(s.settings.DeadReckoning)),
       Number(FIELD(s.settings.JunkFilter)), Number(FIELD(s.settings.DualPortSend)), Number(FIELD(s.rx.HfGateFilter))},
      {Number(FIELD(s.settings.GpsSentenceMode)), Number(FIELD(s.settings.MonitorDisplayFlags))},
  };
}

std::vector<std::vector<ConfigItem>> ItemLines34To35() {
  return {
      {Number(FIELD(s.settings.SpecialMode)), Number(FIELD(s.settings.ModemMode)), Number(FIELD(s.core.PathLengthLimit), 0, 255)},
      {Number(FIELD(s.settings.MapListSetting)), Number(FIELD(s.map.LabelColour), 0, 15), Number(FIELD(s.settings.NoticeRow), 0, 43),
       Number(FIELD(s.settings.NoticeCol), 0, 80), Number(FIELD(s.settings.NoMapAtStart)), Number(FIELD(s.settings.DstFlag)),
       Reserved()},
  };
}

std::vector<ConfigItem> ItemLine38() {
  return {Text(FIELD(s.rx.MasterRelayTag)), Number(FIELD(s.rx.VicinityOff)), Reserved(), Reserved(), Reserved()};
}

#undef FIELD

// The tables are built once: they only name fields.
const std::vector<std::vector<ConfigItem>>& Lines4To7() {
  static const auto lines = ItemLines4To7();
  return lines;
}
const std::vector<std::vector<ConfigItem>>& Lines10To30() {
  static const auto lines = ItemLines10To30();
  return lines;
}
const std::vector<std::vector<ConfigItem>>& Lines34To35() {
  static const auto lines = ItemLines34To35();
  return lines;
}
const std::vector<ConfigItem>& Line38() {
  static const auto line = ItemLine38();
  return line;
}

void WriteItems(Station& st, ItemWriter& out, const std::vector<ConfigItem>& line) {
  for (const ConfigItem& item : line) {
    if (item.kind == ConfigItem::kText) {
      out.Text(item.get_text(st));
    } else {
      // A reserved item has no getter, so it goes out as a plain 0 that holds the place of the
      // items after it.
      out.Number(item.kind == ConfigItem::kNumber ? item.get_number(st) : 0);
    }
  }
  out.EndLine();
}

// Reads the file's lines in order and notes each line that kept a default:
// an item that is not a number in the item's range, or a line the text
// does not reach.
class ConfigReader {
 public:
  ConfigReader(Station& st, std::string_view text) : st_(st), in_(text) {}

  // False once the text has ended: the remaining settings keep their values.
  bool Items(const std::vector<ConfigItem>& line) {
    // Items are stored one by one, so when the text ends within a line the items already read stay
    // in force, although the line is noted as kept.
    for (const ConfigItem& item : line) {
      std::optional<std::string> value = in_.Item();
      if (!value) return Ended();
      if (item.kind == ConfigItem::kText) {
        item.set_text(st_, *value);
      } else if (item.kind == ConfigItem::kNumber) {
        if (std::optional<double> v = Number(*value, item.lo, item.hi)) item.set_number(st_, *v);
      }
    }
    // The count moves only after the whole line, so Keep and Ended name the line being read.
    ++line_;
    return true;
  }

  bool Lines(const std::vector<std::vector<ConfigItem>>& group) {
    for (const auto& line : group)
      if (!Items(line)) return false;
    return true;
  }

  template <typename Store>
  bool Raw(Store&& store) {
    // The callback runs only when a line was there, so a text that has ended leaves the setting
    // untouched.
    std::optional<std::string> line = in_.Line();
    if (!line) return Ended();
    store(*line);
    ++line_;
    return true;
  }

  // Line 8: the number, then a label that is skipped.
  bool NumberAndLabel(double& field, double lo, double hi) {
    std::optional<std::string> value = in_.Item();
    if (!value) return Ended();
    if (std::optional<double> v = Number(*value, lo, hi)) field = *v;
    in_.SkipLine();
    ++line_;
    return true;
  }

  bool SavedViews() {
    for (int digit : {3, 5, 7, 9}) {
      SavedView& v = st_.map.SavedViews[static_cast<size_t>(digit)];
      const double limits[3][2] = {{-90, 90}, {-180, 180}, {0, kMaxRange}};
      double* fields[3] = {&v.lat, &v.lon, &v.range};
      for (int i = 0; i < 3; ++i) {
        std::optional<std::string> value = in_.Item();
        if (!value) return Ended();
        if (std::optional<double> n = Number(*value, limits[i][0], limits[i][1])) *fields[i] = *n;
      }
      ++line_;
    }
    return true;
  }

  // Lines 43 and 44, which older files lack: the table's rows and the
  // checkpoint period. False once the text has ended.
  bool StationCapacity() {
    std::optional<std::string> value = in_.Item();
    if (!value) return false;
    if (std::optional<double> rows = Number(*value, StationTable::kDefaultCapacity, StationTable::kMaxCapacity))
      st_.table.ConfiguredCapacity = static_cast<int>(*rows);
    ++line_;
    return true;
  }
  void CheckpointMinutes() {
    std::optional<std::string> value = in_.Item();
    if (!value) return;
    // 0 is in range and turns off the periodic checkpoint, while one asked for is still written.
    if (std::optional<double> minutes = Number(*value, 0, kMaxCheckpointMinutes))
      st_.store.CheckpointMinutes = static_cast<int>(*minutes);
  }

  std::vector<int> kept() const { return kept_; }

 private:
  // Inside the class this name hides the item builders above. Text that is not a plain number, or
  // a value out of bounds, gives nothing and notes the current line, and the caller then leaves
  // its setting alone.
  std::optional<double> Number(const std::string& text, double lo, double hi) {
    const std::string t = Trim(text);
    const double v = Val(t);
    if (IsPlainNumber(t) && v >= lo && v <= hi) return v;
    Keep(line_);
    return std::nullopt;
  }

  void Keep(int line) {
    if (kept_.empty() || kept_.back() != line) kept_.push_back(line);
  }

  bool Ended() {
    for (int line = line_; line <= kConfigLines; ++line) Keep(line);
    return false;
  }

  Station& st_;
  ItemReader in_;
  // Counted from 1, as the lines of the file are.
  int line_ = 1;
  std::vector<int> kept_;
};

void WriteSavedViews(Station& st, ItemWriter& out) {
  for (int digit : {3, 5, 7, 9}) {
    const SavedView& v = st.map.SavedViews[static_cast<size_t>(digit)];
    out.Number(v.lat).Number(v.lon).Number(v.range);
    out.EndLine();
  }
}

// Line 43, the table's rows, and line 44, the checkpoint period.
void WriteExtraLines(Station& st, ItemWriter& out) {
  out.Number(st.table.StationCapacity);
  out.EndLine();
  out.Number(st.store.CheckpointMinutes);
  out.EndLine();
}

}  // namespace

std::string ConfigText(Station& st) {
  ItemWriter out;
  out.RawLine(RTrim(st.table.StationLine[0]));
  out.RawLine(RTrim(st.table.StatusLines[0]));
  out.RawLine("MAPLIST." + st.map.MapListExtension);
  for (const auto& line : Lines4To7()) WriteItems(st, out, line);
  out.RawLine(NumText(st.tx.MaxPacketInterval) + ", Max seconds between pckts");
  out.RawLine(st.tx.PathSetting);
  for (const auto& line : Lines10To30()) WriteItems(st, out, line);
  out.RawLine(st.settings.OwnerText);
  out.RawLine(st.settings.BulletinGroups);
  out.RawLine(st.settings.MsgGroups);
  for (const auto& line : Lines34To35()) WriteItems(st, out, line);
  out.RawLine(st.settings.SpecialCalls);
  out.RawLine(st.settings.TextSetting37);
  WriteItems(st, out, Line38());
  WriteSavedViews(st, out);
  WriteExtraLines(st, out);
  return out.str();
}

std::vector<int> ReadConfigText(Station& st, std::string_view text) {
  ConfigReader in(st, text);
  // The steps run in a lambda so that a return at the end of the text leaves only the reading and
  // the kept lines are still handed back.
  [&] {
    if (!in.Raw([&](const std::string& l) { st.table.StationLine[0] = Fit(l, 80); })) return;
    if (!in.Raw([&](const std::string& l) { st.table.StatusLines[0] = Fit(l, 80); })) return;
    if (!in.Raw([&](const std::string& l) {
          // "MAPLIST.APZ" has its dot at position 8, so the extension is taken from position 9. A
          // line without a dot keeps the extension and is not noted.
          int dot = Instr(l, ".");
          if (dot > 0) st.map.MapListExtension = Mid(l, dot + 1);
        }))
      return;
    if (!in.Lines(Lines4To7())) return;
    if (!in.NumberAndLabel(st.tx.MaxPacketInterval, 0, kDaySeconds)) return;
    if (!in.Raw([&](const std::string& l) { st.tx.PathSetting = l; })) return;
    if (!in.Lines(Lines10To30())) return;
    if (!in.Raw([&](const std::string& l) { st.settings.OwnerText = l; })) return;
    if (!in.Raw([&](const std::string& l) { st.settings.BulletinGroups = l; })) return;
    if (!in.Raw([&](const std::string& l) { st.settings.MsgGroups = l; })) return;
    if (!in.Lines(Lines34To35())) return;
    if (!in.Raw([&](const std::string& l) { st.settings.SpecialCalls = l; })) return;
    // A line that begins with AVA, in upper or lower case, is read as empty.
    if (!in.Raw([&](const std::string& l) { st.settings.TextSetting37 = UCase(Left(l, 3)) == "AVA" ? "" : l; }))
      return;
    if (!in.Items(Line38())) return;
    if (!in.SavedViews()) return;
    if (in.StationCapacity()) in.CheckpointMinutes();
  }();
  return in.kept();
}

std::string KeptDefaultsText(const std::string& file, const std::vector<int>& lines) {
  if (lines.empty()) return {};
  std::string text;
  // Each pass takes one run of consecutive numbers. For 7, 12, 13, 14 the first pass adds "7", the
  // second moves j on to 14 and adds "12-14", and i then steps past the run.
  for (size_t i = 0; i < lines.size();) {
    size_t j = i;
    while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += NumText(lines[i]) + (j > i ? "-" + NumText(lines[j]) : "");
    i = j + 1;
  }
  // The wording goes by the number of lines, not of runs: 7 and 8 give the single run "7-8" but
  // still read "lines".
  if (lines.size() == 1) return file + ": line " + text + " kept its default";
  return file + ": lines " + text + " kept their defaults";
}

}  // namespace tavro
