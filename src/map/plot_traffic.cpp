/*
 * Finds the sender and addressee of each traffic row in the station table, plots every match and
 * joins the last match of each with a line. An index of 0 passed to DrawLinkLine stands for a
 * party that was not found.
 */
#include "map/plot_traffic.h"

#include <algorithm>

#include "core/station.h"
#include "core/text.h"
#include "map/link_line.h"
#include "map/plot_station.h"

namespace tavro {

void PlotTraffic(Station& st) {
  const auto& traffic = st.table.TrafficLines;
  const int last = std::min(st.core.MessageCapacity, static_cast<int>(traffic.size()) - 1);
  const int count = std::min(st.table.StationCount, static_cast<int>(st.table.StationLine.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    const std::string& row = traffic[i];
    // With ">" in column 6, k is 5 and n is 5. The sender is compared with the start of a
    // station's call.
    int k = std::max(Instr(row, ">") - 1, 3);
    int n = 10 - k;
    std::string sender = Left(row, k);
    std::string addressee = Mid(row, k + 2, n);
    int from = 0, to = 0;
    for (int m = 1; m <= count; ++m) {
      const std::string& line = st.table.StationLine[m];
      if (Left(line, k) == sender) {
        from = m;
        PlotStation(st, 0, m, "", 0, 0);
      }
      // Picks the n characters that end just before the first space, so the addressee is compared
      // with the end of the call.
      int j = std::max(Instr(line, " ") - n, 1);
      if (n > 0 && Mid(line, j, n) == addressee) {
        to = m;
        PlotStation(st, 0, m, "", 0, 0);
      }
    }
    DrawLinkLine(st, from, to);
  }
}

}  // namespace tavro
