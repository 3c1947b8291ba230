/*
 * Runs meteor-scatter operation: the dialog packs beam heading and power into the own status line,
 * and a periodic step sends that text in repeated bursts. The dialog leaves duty cycle, sector and
 * status line in the Station for the step to read, which takes the text from column 26, so the
 * layout written by one must suit the other. Bursts go out only in the chosen quarter of the
 * minute and when transmitting is allowed.
 */
#include "tx/meteor_scatter.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "console/prompts.h"
#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "core/tnc_port.h"
#include "tx/own_reports.h"
#include "tx/port_setup.h"
#include "tx/tnc_path.h"
#include "tx/transmit_packet.h"
#include "tx/tx_state.h"

namespace tavro {

char HeadingCharacter(double heading) {
  int code = static_cast<int>(std::nearbyint(std::clamp(heading, 0.0, 780.0) / 10 + 48));
  // Skips the punctuation between '9' and 'A': 90 degrees gives '9', 100 gives 'A', 350 gives 'Z'.
  if (code > 57) code += 7;
  return static_cast<char>(std::clamp(code, 48, 126));
}

char PowerCharacter(double watts) {
  // A square-root scale in hundreds of watts: 100 W or less gives '1', 400 W '2', 8100 W or more
  // '9'.
  const int code = static_cast<int>(std::sqrt(std::clamp(watts, 0.0, 1e6) / 100)) + 48;
  return static_cast<char>(std::clamp(code, 49, 57));
}

// The digits have a fixed width, so comparing text orders them as numbers; 095 and 38 themselves
// count as the low side.
int DefaultSector(const std::string& own_record) {
  const std::string lon = Mid(own_record, 28, 3);
  const std::string lat = Mid(own_record, 19, 2);
  if (lon <= "095" && lat <= "38") return 2;
  if (lon > "095" && lat <= "38") return 3;
  if (lon > "095" && lat > "38") return 4;
  return 1;
}

int SectorOfSeconds(int seconds) { return std::clamp(seconds, 0, 59) / 15 + 1; }

namespace {

double AskValue(Station& st, const std::string& prompt, double fallback) {
  const std::string answer = AskWithDefault(st, prompt, NumText(fallback));
  return Trim(answer).empty() ? fallback : Val(answer);
}

}  // namespace

void MeteorScatterSetup(Station& st) {
  st.settings.MeteorScatterMode = -1;
  st.core.PathLengthLimit = 4;
  const char heading = HeadingCharacter(AskValue(st, "Enter beam heading", 0));
  const char power = PowerCharacter(AskValue(st, "Enter transmitter power", 100));
  const std::string text = AskWithDefault(st, "Enter BText if any", "");
  const std::string call = Column(st.table.StationLine[0], 1, 9);
  st.table.StatusLines[0] =
      Fit(call + " " + Fit(st.core.LocalStamp, 7) + ">" + st.core.UtcStamp + text + "^" + heading + power, 80);
  st.tx.MsDutyCycle = std::clamp(AskValue(st, "Enter XMT duty cycle in percent", st.tx.MsDutyCycle), 0.0, 100.0);
  const double sector =
      AskValue(st, "NE=1, SE=2, SW=3 & NW=4.  Select transmit sector", DefaultSector(st.table.StationLine[0]));
  st.tx.MsSector = static_cast<int>(std::clamp(std::trunc(sector), 1.0, 4.0));
  ChangePath(st);
}

void MeteorScatterStep(Station& st) {
  const int seconds = IVal(Right(st.platform.clock->Time(), 2));
  // A duty of 50 gives d = 1.96, about a 51% chance per step; the cap of 3 keeps the chance at one
  // in three or better.
  const double d = std::min(100 / (st.tx.MsDutyCycle + 1), 3.0);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  if (SectorOfSeconds(seconds) != st.tx.MsSector || static_cast<int>(fraction(st.core.Random) * d) != 0) return;
  if (!TransmitAllowed(st)) return;
  if (!st.core.Dozing) {
    ShowNotice(st, " TRANSMITTING MSCATTER", 14);
    Beep(st, 1);
  }
  const LinePosition own = ParseLinePosition(st.table.StationLine[0]);
  st.tx.GridSquare = ComputeGridSquare(own.lat, own.lon);
  const std::string burst = "[" + st.tx.GridSquare + "]" + RTrim(Mid(st.table.StatusLines[0], 26));
  // 8 copies at 0 percent, 14 at 50, 20 at 100.
  const int repeats = static_cast<int>(8 + st.tx.MsDutyCycle / 8);
  for (int i = 0; i < repeats; ++i) SendToTnc(st, burst);
  st.tx.LastTncSendTime = st.platform.clock->Now();
}

}  // namespace tavro
