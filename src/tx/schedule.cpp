/*
 * Picks the own reports that are due, sends them and moves their next time further away. Each
 * report has an interval and a due time in seconds since midnight; sending stretches the interval
 * by a randomised factor up to a ceiling taken from the path, so fresh news goes out often and old
 * news seldom. An XMT request overrides the due times. Because the clock restarts at midnight,
 * MidnightRebase has to run before the due checks of a new day, or the old due times would lie
 * hours ahead.
 */
#include "tx/schedule.h"

#include <algorithm>
#include <random>

#include "core/station.h"
#include "core/text.h"
#include "core/tnc_port.h"
#include "map/map_state.h"
#include "map/plot_station.h"
#include "rx/rx_state.h"
#include "tx/own_reports.h"
#include "tx/tnc_path.h"
#include "tx/transmit_packet.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

double Random01(Station& st) {
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  return fraction(st.core.Random);
}

// A request sends before the due time. Position and objects then keep their schedule, while the
// status interval decays all the same.
bool NowRequested(const Station& st) { return st.tx.TransmitNow == "X"; }

// Scheduled TNC work (path changes, the refresh) only when a packet may go.
void ChangePathToSend(Station& st) {
  if (TransmitAllowed(st)) ChangePath(st);
}

bool DeviceAttached(const Station& st) {
  const Settings& s = st.settings;
  return s.GpsOnDevicePort || st.settings.GpsViaTnc != 0 || s.DfUnitKind != 0 || s.DfSinglePortMode != 0 ||
         s.WxStationKind != 0;
}

}  // namespace

// One hop gives 600 s, two hops 900 s, three hops or ZipLan 1350 s. MaxPacketInterval caps the
// result, so with 1000 set three hops give 1000.
double DecayCeiling(const Station& st) {
  const int hops = st.tx.ZipLanMode ? 3 : CountPathHops(st.tx.PathSetting);
  const double ceiling = hops > 1 ? hops * 450.0 : 600.0;
  return std::min(ceiling, st.tx.MaxPacketInterval);
}

void DecayInterval(Station& st, double& interval, double factor, double ceiling_factor, bool apply_ceiling,
                   double& next) {
  // The random part shifts the factor by up to a quarter either way, so repeated sends keep no
  // fixed rhythm. An interval of 100 with factor 2.1 becomes 187 to 237 s. The added 2 lets an
  // interval of 0 grow.
  interval = 2 + (factor - 0.25 + Random01(st) / 2) * interval;
  const double limit = ceiling_factor * DecayCeiling(st);
  if (apply_ceiling && limit < interval) interval = limit;
  next = st.core.Now + interval;
}

void TransmitStatus(Station& st) {
  TxState& tx = st.tx;
  const bool now = NowRequested(st);
  if (st.core.Now < tx.StatusDueTime && !now) return;
  if (st.settings.SpaceMode || tx.GridFormat != 0) {
    TransmitPacket(st, kSingleTx, BuildStatusReport(st));
  } else if (UCase(Mid(st.table.StatusLines[0], 26, 4)) != "NONE") {
    if (!now && !tx.ZipLanMode && TransmitAllowed(st)) RefreshTnc(st);
    TransmitPacket(st, kOwnReport, BuildStatusReport(st));
  }
  // Runs even when the status line says NONE and nothing was sent; otherwise the status would stay
  // due on every pass.
  DecayInterval(st, tx.StatusPeriod, 2.1, 1, true, tx.StatusDueTime);
}

void TransmitPosition(Station& st) {
  TxState& tx = st.tx;
  const bool now = NowRequested(st);
  // GpsViaTnc 99 and ZipLan block the position even when XMT asked for it.
  if ((st.core.Now < tx.PositionDueTime && !now) || st.settings.GpsViaTnc == 99 || tx.ZipLanMode) return;
  ChangePathToSend(st);
  const PositionReport report = BuildPositionReport(st);
  if (report.position_set) TransmitPacket(st, kOwnReport, report.payload);
  // A changed position restarts the decay. From 4 the next interval is 2 + 4 times 1.65 to 2.15,
  // about 8.6 to 10.6 s. This has to come before the decay step, which would otherwise stretch the
  // old period.
  if (report.changed) tx.PositionPeriod = DeviceAttached(st) ? tx.DeviceTxRate / 2 : 4;
  if (!now) DecayInterval(st, tx.PositionPeriod, 1.9, 1, true, tx.PositionDueTime);
}

void TransmitObjectNow(Station& st, int slot) {
  if (slot < 1 || slot > st.table.StationCount) return;
  ChangePathToSend(st);
  if (Left(st.core.DisplayMode, 3) == " MP") PlotStation(st, 0, slot, st.map.DisplayFilter, 0, 0);
  TncPause(st, 0.4);  // 0.8 s on HF: the pause doubles there
  TransmitPacket(st, kOwnReport, BuildObjectReport(st, slot));
}

namespace {

// A due object's next time and interval; at MaxInterval it becomes steady.
void DecayObject(Station& st, int slot) {
  StationTable& t = st.table;
  const size_t i = static_cast<size_t>(slot);
  double interval = t.StationTxDecay[i];
  double next = 0;
  DecayInterval(st, interval, 1.7, 1, true, next);
  // The table keeps the interval as int16_t, so it is held to 32000 before the cast and loses its
  // fraction.
  t.StationTxDecay[i] = static_cast<int16_t>(std::min(interval, 32000.0));
  t.StationTxTime[i] = static_cast<float>(next);
  // '*' takes the object out of TransmitObjects, which picks '+' and '_'. With a path ceiling
  // below MaxPacketInterval the interval stops short of it and the mark stays.
  if (t.StationTxDecay[i] == st.tx.MaxPacketInterval) SetChar(t.StationLine[i], 11, '*');
}

}  // namespace

void TransmitObjects(Station& st) {
  TxState& tx = st.tx;
  StationTable& t = st.table;
  const double now = st.core.Now;
  tx.NextObjectTime = now + 600;
  tx.ObjectsPending = 0;
  if (!tx.UplinksEnabled) return;
  const int last = std::min(t.StationCount, static_cast<int>(t.StationTxTime.size()) - 1);
  for (int slot = 1; slot <= last; ++slot) {
    const size_t i = static_cast<size_t>(slot);
    const char state = CharAt(t.StationLine[i], 11);
    if (state != '+' && state != '_') continue;
    tx.ObjectsPending = -1;
    const bool due = t.StationTxTime[i] <= now && st.settings.TransmitEnabled;
    if (due || NowRequested(st)) TransmitObjectNow(st, slot);
    if (due && !NowRequested(st)) DecayObject(st, slot);
    // Read after the decay, so an object just sent counts with its new time. At 1000 s an object
    // next due at 1300 gives 1300 instead of the default 1600; one left overdue because
    // transmitting is off does not count.
    if (t.StationTxTime[i] > now) tx.NextObjectTime = std::min<double>(tx.NextObjectTime, t.StationTxTime[i]);
  }
}

bool MidnightRebase(Station& st) {
  TxState& tx = st.tx;
  StationTable& t = st.table;
  const bool new_day = st.core.Now < tx.LastDayTime;
  if (new_day) {
    // The periods themselves become the due times: a status period of 600 makes the status due ten
    // minutes past midnight.
    tx.StatusDueTime = tx.StatusPeriod;
    tx.PositionDueTime = tx.PositionPeriod;
    const size_t last = std::min(static_cast<size_t>(std::max(t.StationCount, 0)), t.StationTxTime.size() - 1);
    for (size_t i = 1; i <= last; ++i) t.StationTxTime[i] = t.StationTxDecay[i];
    tx.NewDaySeen = -1;
  }
  tx.LastDayTime = st.core.Now;
  return new_day;
}

// TransmitStatus and TransmitPosition do not test TransmitEnabled in their own bodies, so a caller
// can ask here first.
bool TransmitRequested(const Station& st) { return NowRequested(st) || st.settings.TransmitEnabled; }

void TransmitReports(Station& st) {
  TransmitStatus(st);
  TransmitPosition(st);
  TransmitObjects(st);
}

void SatelliteAuto(Station& st) {
  TxState& tx = st.tx;
  RxState& rx = st.rx;
  const double now = st.core.Now;
  if (st.settings.AutoSpaceMode && !rx.DigipeatSuccess && now > 10 && now - rx.SatelliteHeardTime < 9) {
    // Makes one hearing count once: with now above 10, the difference to 0 is no longer below 9.
    // Otherwise the period would drop back to 4 on each pass for nine seconds.
    rx.SatelliteHeardTime = 0;
    tx.StatusPeriod = 4;
    tx.StatusDueTime = now + Random01(st) * 15;
  } else if (now > 600 && now - rx.DigipeatTime > 600) {
    // Ten minutes without a digipeated packet arm the speed-up above again.
    rx.DigipeatSuccess = 0;
  }
}

void ScheduleAfterDigipeat(Station& st) {
  // The periods keep their values, so the decay goes on from them after the wait.
  st.tx.PositionDueTime = st.core.Now + kSpacePeriod;
  st.tx.StatusDueTime = st.core.Now + kSpacePeriod;
}

}  // namespace tavro
