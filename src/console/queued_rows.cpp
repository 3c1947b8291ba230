#include "console/queued_rows.h"

#include <algorithm>
#include <cmath>

#include "console/console_state.h"
#include "console/screen_rows.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"

namespace tavro {

namespace {

bool PaintsAtOnce(const Station& st) { return st.console.FrameGap <= 0; }

int ActivePage(const Station& st) { return st.platform.screen->ActivePage(); }

// The page each queued row was meant for is made active while it is drawn.
class OnPage {
 public:
  OnPage(Screen& screen, int page) : screen_(screen), keep_(screen.ActivePage()) {
    if (page != keep_) screen_.SetPages(page, screen_.VisualPage());
  }
  ~OnPage() {
    if (screen_.ActivePage() != keep_) screen_.SetPages(keep_, screen_.VisualPage());
  }
  OnPage(const OnPage&) = delete;
  OnPage& operator=(const OnPage&) = delete;

 private:
  Screen& screen_;
  int keep_;
};

void PaintRow(Station& st, const ConsoleState::QueuedRow& q) {
  if (q.framed) {
    ShowFramedRow(st, q.row, q.text, q.colour);
  } else {
    WriteAt(st, q.row, 1, q.text, q.colour);
  }
}

// The bottom rows belong to a page (or the dozing screen) when the map
// does not show: the echo is then not drawn, as it would not have been.
bool StatusRowFree(const Station& st) { return !st.core.Dozing && MapShown(st) && st.core.HookedSlot < 0; }

void PaintStatusText(Station& st) {
  ConsoleState& c = st.console;
  if (c.StatusFrom == 0) return;
  const int from = c.StatusFrom;
  c.StatusFrom = 0;
  if (!StatusRowFree(st)) return;
  const OnPage page(*st.platform.screen, c.StatusPage);
  WriteAt(st, st.core.TextRows, from, std::string_view(c.StatusText).substr(static_cast<size_t>(from - 1),
                                                                            static_cast<size_t>(c.StatusTo - from + 1)),
          c.StatusColour);
}

void PaintQueuedTextRows(Station& st) {
  // Taken out first: a framed row's paint drops what is queued for it.
  const std::vector<ConsoleState::QueuedRow> rows = std::move(st.console.QueuedRows);
  st.console.QueuedRows.clear();
  for (const ConsoleState::QueuedRow& q : rows) {
    const OnPage page(*st.platform.screen, q.page);
    PaintRow(st, q);
  }
}

void QueueRow(Station& st, ConsoleState::QueuedRow q) {
  if (!st.platform.screen) return;
  if (PaintsAtOnce(st)) return PaintRow(st, q);
  q.page = ActivePage(st);
  std::vector<ConsoleState::QueuedRow>& rows = st.console.QueuedRows;
  // The newest paint of a row covers the older one whole.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const auto& old) { return old.row == q.row && old.page == q.page; }),
             rows.end());
  rows.push_back(std::move(q));
}

}  // namespace

void ShowStatusText(Station& st, int col, std::string_view text, int colour) {
  if (!st.platform.screen || col < 1 || col > Screen::kColumns) return;
  ConsoleState& c = st.console;
  const int row = st.core.TextRows;
  if (c.StatusFrom != 0) {
    // Past column 2 the whole row is drawn again: the queued text is covered.
    if (col > 2 && c.StatusPage == ActivePage(st)) {
      c.StatusFrom = 0;
    } else {
      PaintStatusText(st);
    }
  }
  if (col > 2) WriteAt(st, row, 1, Space(Screen::kColumns), colour);
  WriteAt(st, row, col, text, colour);
}

void QueueStatusText(Station& st, int col, std::string_view text, int colour) {
  if (!st.platform.screen || col < 1 || col > Screen::kColumns) return;
  if (PaintsAtOnce(st)) return ShowStatusText(st, col, text, colour);
  ConsoleState& c = st.console;
  if (c.StatusFrom != 0 && (c.StatusColour != colour || c.StatusPage != ActivePage(st))) PaintStatusText(st);
  if (c.StatusText.size() != Screen::kColumns) c.StatusText = Space(Screen::kColumns);
  if (col > 2) {
    std::fill(c.StatusText.begin(), c.StatusText.end(), ' ');
    c.StatusFrom = 1;
    c.StatusTo = Screen::kColumns;
  }
  text = text.substr(0, std::min(text.size(), static_cast<size_t>(Screen::kColumns - col + 1)));
  if (text.empty()) return;
  std::copy(text.begin(), text.end(), c.StatusText.begin() + (col - 1));
  const int end = col + static_cast<int>(text.size()) - 1;
  c.StatusTo = c.StatusFrom == 0 ? end : std::max(c.StatusTo, end);
  c.StatusFrom = c.StatusFrom == 0 ? col : std::min(c.StatusFrom, col);
  c.StatusColour = colour;
  c.StatusPage = ActivePage(st);
}

void QueueFramedRow(Station& st, int row, std::string_view text, int colour) {
  QueueRow(st, {row, 0, colour, true, std::string(text)});
}

void QueueTextRow(Station& st, int row, std::string_view text, int colour) {
  QueueRow(st, {row, 0, colour, false, std::string(text)});
}

bool RowsQueued(const Station& st) { return st.console.StatusFrom != 0 || !st.console.QueuedRows.empty(); }

void PaintQueuedRows(Station& st) {
  ConsoleState& c = st.console;
  if (!RowsQueued(st)) return;
  c.LastFrameTime = st.core.Now;
  if (!st.platform.screen) {
    c.QueuedRows.clear();
    c.StatusFrom = 0;
    return;
  }
  PaintQueuedTextRows(st);
  PaintStatusText(st);
}

bool FrameDue(const Station& st) {
  const ConsoleState& c = st.console;
  // The clock counts from midnight: a step back is a new day.
  // A millisecond early is near enough: a wait shorter than the clock's
  // resolution would not pass at all.
  return c.LastFrameTime < 0 || st.core.Now < c.LastFrameTime || st.core.Now - c.LastFrameTime >= c.FrameGap - 0.001;
}

double SecondsUntilFrame(const Station& st) {
  if (!RowsQueued(st)) return -1;
  if (FrameDue(st)) return 0;
  return st.console.LastFrameTime + st.console.FrameGap - st.core.Now;
}

void DropQueuedRow(Station& st, int row) {
  ConsoleState& c = st.console;
  if (!st.platform.screen || !RowsQueued(st)) return;
  const int page = ActivePage(st);
  if (row == st.core.TextRows && c.StatusPage == page) c.StatusFrom = 0;
  c.QueuedRows.erase(std::remove_if(c.QueuedRows.begin(), c.QueuedRows.end(),
                                    [&](const auto& q) { return q.row == row && q.page == page; }),
                     c.QueuedRows.end());
}

}  // namespace tavro
