// The text pages: latest status, log, positions, heard per hour,
// digipeater paths, selected stations and traffic, with paging and the row
// cursor.
#pragma once

#include <string>

namespace tavro {

struct Station;

int PageRows(const Station& st);
// A station row in its station colour, at a screen row.
void PrintStationRow(Station& st, int row, int slot);

// Clears the screen for a text page (page 0 when there are two).
void ShowTextPage(Station& st);
void OpenPage(Station& st, const std::string& code, int outer, int inner, const std::string& title);
// Normalises start (past the count: 0; negative: the last page), prints the
// page number and returns the page end.
int ShowPageRange(Station& st, int& start, int count);
std::string PageNumberText(const Station& st, int start, int count);
void PageFooter(Station& st, int colour);

// The entry under the row cursor, -2 when none; screen_row receives its row.
int RowAtCursor(const Station& st, int start, int* screen_row = nullptr);
std::string HourCounts(const Station& st, int slot, int n);

void ShowStatusPage(Station& st);
void ShowLogPage(Station& st);
void ShowPositionPage(Station& st);
void ShowHeardPage(Station& st, const std::string& filter);
void ShowDigiPage(Station& st, const std::string& filter);
// print_target: a file or device name to copy the listed rows to, or "".
void ShowSelectedPage(Station& st, const std::string& print_target);
// pause: with 25 text rows, wait 5 seconds after the 19th line.
void ShowTrafficPage(Station& st, bool pause = true);
// The traffic page lists itself again when a row was added while it shows.
void RefreshTrafficPage(Station& st);
// The resource lines and DX spots, rows 0 to 9.
void ShowResourcePage(Station& st);

// True when a paged list (status, log, position, heard, digipeater) shows.
bool ListPageShown(const Station& st);
// Redraws the page that shows, from its page start.
void RedisplayPage(Station& st);
// Changes the shown page's start by pages (+1 PgDn, -1 PgUp) and redraws.
void ScrollPage(Station& st, int pages);
// Up (-1) and Down (+1): the row cursor, scrolling past the list's ends.
void MoveRowCursor(Station& st, int rows);
void DrawRowCursor(Station& st);

}  // namespace tavro
