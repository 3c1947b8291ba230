#include "core/station_table.h"

#include "core/station.h"
#include "core/text.h"

namespace tavro {

void StationTable::Create() {
  StationLine.assign(308, std::string(kLineWidth, ' '));
  StationPath.assign(308, std::string(kPathWidth, ' '));
  StationCounters.assign(309, std::string(kCounterWidth, ' '));
  StationTxTime.assign(307, 0.0f);
  StationTxDecay.assign(307, 8);
  StatusLines.assign(179, std::string(kLineWidth, ' '));
  MonitorLines.assign(179, std::string(kLineWidth, ' '));
  StationCount = StatusCount = MonitorCount = 0;
}

std::string CallKey(std::string_view call) { return Fit(call, 9); }

}  // namespace tavro
