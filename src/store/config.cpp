#include "store/config.h"

#include <functional>
#include <type_traits>
#include <vector>

#include "core/error_trap.h"
#include "core/station.h"
#include "core/text.h"
#include "store/item_reader.h"
#include "tx/port_setup.h"

namespace tavro {

namespace {

// One item of a configuration line: a number, a quoted text, or a reserved
// number written as 0 and ignored when read.
struct ConfigItem {
  enum Kind { kNumber, kText, kReserved } kind;
  std::function<double(Station&)> get_number;
  std::function<void(Station&, double)> set_number;
  std::function<std::string(Station&)> get_text;
  std::function<void(Station&, const std::string&)> set_text;
};

template <typename Field>
ConfigItem Number(Field field) {
  return {ConfigItem::kNumber,
          [field](Station& st) { return static_cast<double>(field(st)); },
          [field](Station& st, double v) {
            using T = std::remove_reference_t<decltype(field(st))>;
            field(st) = static_cast<T>(v);
          },
          nullptr, nullptr};
}

template <typename Field>
ConfigItem Text(Field field) {
  return {ConfigItem::kText, nullptr, nullptr, [field](Station& st) { return std::string(field(st)); },
          [field](Station& st, const std::string& v) { field(st) = v; }};
}

ConfigItem Reserved() { return {ConfigItem::kReserved, nullptr, nullptr, nullptr, nullptr}; }

#define FIELD(expr) [](Station & s) -> auto& { return expr; }

// Lines 4 to 7 and 10 to 30 (items), in file order; raw lines are handled
// around them.
std::vector<std::vector<ConfigItem>> ItemLines4To7() {
  return {
      {Text(FIELD(s.tx.TncPortName)), Text(FIELD(s.settings.Port1Device))},
      {Number(FIELD(s.tx.TncType)), Number(FIELD(s.tx.DualBandMode))},
      {Number(FIELD(s.settings.TncPresent)), Number(FIELD(s.tx.TncBaud)), Text(FIELD(s.tx.HfAlias))},
      {Number(FIELD(s.map.MapCenterLat)), Number(FIELD(s.map.MapCenterLon)), Number(FIELD(s.map.MapRange))},
  };
}

std::vector<std::vector<ConfigItem>> ItemLines10To30() {
  auto alarm = [](int i) {
    return Number([i](Station& s) -> auto& { return s.settings.WxAlarmLimits[i]; });
  };
  return {
      {Number(FIELD(s.settings.HfBand))},
      {Number(FIELD(s.settings.GpsOnDevicePort)), Text(FIELD(s.tx.DevicePortName))},
      {Number(FIELD(s.tx.GpsViaTnc)), Number(FIELD(s.settings.HspMode)), Number(FIELD(s.tx.DeviceBaud))},
      {Number(FIELD(s.settings.WxStationKind)), Number(FIELD(s.tx.RainGaugeUnit)), Number(FIELD(s.settings.LogWxAll))},
      {Number(FIELD(s.settings.DfUnitKind)), Number(FIELD(s.settings.DfSinglePortMode))},
      {Number(FIELD(s.settings.GpsStreets)), Number(FIELD(s.tx.NmeaOutMode))},
      {Number(FIELD(s.settings.AutoSpaceMode)), Number(FIELD(s.settings.SpaceMode))},
      {Number(FIELD(s.settings.DeviceRefreshRate)), Number(FIELD(s.tx.DeviceTxRate))},
      {Number(FIELD(s.settings.DgpsForward)), Reserved()},
      {Number(FIELD(s.settings.TimeZone)), Number(FIELD(s.settings.ClockIsUtc)), Number(FIELD(s.rx.AprsOnlyFilter))},
      {Number(FIELD(s.settings.BeepsOff)), Number(FIELD(s.settings.ScreenSaverEnabled))},
      {Reserved(), Number(FIELD(s.settings.CwSpeed)), Number(FIELD(s.settings.LogEnabled))},
      {Number(FIELD(s.settings.FrequencyMark)), Number(FIELD(s.tx.PositionFormat))},
      {Number(FIELD(s.settings.RedrawPeriod)), Number(FIELD(s.settings.MagVar)), Number(FIELD(s.settings.GroundElevation))},
      {alarm(0), alarm(1), alarm(2), alarm(3), alarm(4), alarm(5)},
      {Text(FIELD(s.tx.VhfAlias)), Number(FIELD(s.core.AltTextRows)), Text(FIELD(s.tx.AltNetAddress))},
      {Number(FIELD(s.settings.OperatorLock)), Number(FIELD(s.settings.RedrawEnabled)), Number(FIELD(s.settings.PlotSetting)),
       Number(FIELD(s.map.JustWxAlways))},
      {Number(FIELD(s.tx.ZipLanMode)), Number(FIELD(s.settings.LanInterval)), Text(FIELD(s.settings.LanPath))},
      {Reserved(), Reserved()},
      {Text(FIELD(s.settings.LanBackupMode)), Number(FIELD(s.settings.GpsOutAll)), Number(FIELD(s.settings.DeadReckoning)),
       Number(FIELD(s.settings.JunkFilter)), Number(FIELD(s.settings.DualPortSend)), Number(FIELD(s.rx.HfGateFilter))},
      {Number(FIELD(s.settings.GpsSentenceMode)), Number(FIELD(s.settings.MonitorDisplayFlags))},
  };
}

std::vector<std::vector<ConfigItem>> ItemLines34To35() {
  return {
      {Number(FIELD(s.tx.SpecialMode)), Number(FIELD(s.settings.ModemMode)), Number(FIELD(s.core.PathLengthLimit))},
      {Number(FIELD(s.settings.MapListSetting)), Number(FIELD(s.map.LabelColour)), Number(FIELD(s.settings.NoticeRow)),
       Number(FIELD(s.settings.NoticeCol)), Number(FIELD(s.settings.NoMapAtStart)), Number(FIELD(s.settings.DstFlag)),
       Reserved()},
  };
}

std::vector<ConfigItem> ItemLine38() {
  return {Text(FIELD(s.rx.MasterRelayTag)), Number(FIELD(s.rx.VicinityOff)), Reserved(), Reserved(), Reserved()};
}

#undef FIELD

void WriteItems(Station& st, ItemWriter& out, const std::vector<ConfigItem>& line) {
  for (const ConfigItem& item : line) {
    if (item.kind == ConfigItem::kText) {
      out.Text(item.get_text(st));
    } else {
      out.Number(item.kind == ConfigItem::kNumber ? item.get_number(st) : 0);
    }
  }
  out.EndLine();
}

// False once the text has ended: the remaining settings keep their values.
bool ReadItems(Station& st, ItemReader& in, const std::vector<ConfigItem>& line) {
  for (const ConfigItem& item : line) {
    std::optional<std::string> value = in.Item();
    if (!value) return false;
    if (item.kind == ConfigItem::kText) {
      item.set_text(st, *value);
    } else if (item.kind == ConfigItem::kNumber) {
      item.set_number(st, Val(*value));
    }
  }
  return true;
}


void WriteSavedViews(Station& st, ItemWriter& out) {
  for (int digit : {3, 5, 7, 9}) {
    const SavedView& v = st.map.SavedViews[static_cast<size_t>(digit)];
    out.Number(v.lat).Number(v.lon).Number(v.range);
    out.EndLine();
  }
}

bool ReadSavedViews(Station& st, ItemReader& in) {
  for (int digit : {3, 5, 7, 9}) {
    SavedView& v = st.map.SavedViews[static_cast<size_t>(digit)];
    for (double* field : {&v.lat, &v.lon, &v.range}) {
      std::optional<std::string> value = in.Item();
      if (!value) return false;
      *field = Val(*value);
    }
  }
  return true;
}

// Line 43, only for a table larger than the standard one: its row count.
void WriteStationCapacity(Station& st, ItemWriter& out) {
  if (st.table.StationCapacity == StationTable::kDefaultCapacity) return;
  out.Number(st.table.StationCapacity);
  out.EndLine();
}

void ReadStationCapacity(Station& st, ItemReader& in) {
  const std::optional<std::string> value = in.Item();
  if (!value) return;
  const double rows = Val(*value);
  if (rows >= StationTable::kDefaultCapacity && rows <= StationTable::kMaxCapacity)
    st.table.ConfiguredCapacity = static_cast<int>(rows);
}

}  // namespace

std::string ConfigText(Station& st) {
  ItemWriter out;
  out.RawLine(RTrim(st.table.StationLine[0]));
  out.RawLine(RTrim(st.table.StatusLines[0]));
  out.RawLine("MAPLIST." + st.map.MapListExtension);
  for (const auto& line : ItemLines4To7()) WriteItems(st, out, line);
  out.RawLine(NumText(st.tx.MaxPacketInterval) + ", Max seconds between pckts");
  out.RawLine(st.tx.PathSetting);
  for (const auto& line : ItemLines10To30()) WriteItems(st, out, line);
  out.RawLine(st.settings.OwnerText);
  out.RawLine(st.settings.BulletinGroups);
  out.RawLine(st.settings.MsgGroups);
  for (const auto& line : ItemLines34To35()) WriteItems(st, out, line);
  out.RawLine(st.settings.SpecialCalls);
  out.RawLine(st.settings.TextSetting37);
  WriteItems(st, out, ItemLine38());
  WriteSavedViews(st, out);
  WriteStationCapacity(st, out);
  return out.str();
}

void ReadConfigText(Station& st, std::string_view text) {
  ItemReader in(text);
  auto raw = [&in](auto&& store) {
    std::optional<std::string> line = in.Line();
    if (!line) return false;
    store(*line);
    return true;
  };
  auto lines = [&](const std::vector<std::vector<ConfigItem>>& group) {
    for (const auto& line : group)
      if (!ReadItems(st, in, line)) return false;
    return true;
  };
  if (!raw([&](const std::string& l) { st.table.StationLine[0] = Fit(l, 80); })) return;
  if (!raw([&](const std::string& l) { st.table.StatusLines[0] = Fit(l, 80); })) return;
  if (!raw([&](const std::string& l) {
        int dot = Instr(l, ".");
        if (dot > 0) st.map.MapListExtension = Mid(l, dot + 1);
      }))
    return;
  if (!lines(ItemLines4To7())) return;
  // The number, then a label that is skipped.
  std::optional<std::string> interval = in.Item();
  if (!interval) return;
  st.tx.MaxPacketInterval = Val(*interval);
  in.SkipLine();
  if (!raw([&](const std::string& l) { st.tx.PathSetting = l; })) return;
  if (!lines(ItemLines10To30())) return;
  if (!raw([&](const std::string& l) { st.settings.OwnerText = l; })) return;
  if (!raw([&](const std::string& l) { st.settings.BulletinGroups = l; })) return;
  if (!raw([&](const std::string& l) { st.settings.MsgGroups = l; })) return;
  if (!lines(ItemLines34To35())) return;
  if (!raw([&](const std::string& l) { st.settings.SpecialCalls = l; })) return;
  if (!raw([&](const std::string& l) { st.settings.TextSetting37 = UCase(Left(l, 3)) == "AVA" ? "" : l; })) return;
  if (!ReadItems(st, in, ItemLine38())) return;
  if (!ReadSavedViews(st, in)) return;
  ReadStationCapacity(st, in);
}

}  // namespace tavro
