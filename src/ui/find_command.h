// The Find command of the OPERATIONS menu: a station by its call or the
// beginning of it, by the number of a received message, or a locator.
#pragma once

#include <string>

#include "core/text.h"

namespace tavro {

struct Station;

struct FindResult {
  // 0 nothing found, 1 status page, 2 heard page, 3 digipeater page,
  // 4 positions page, 5 map on the station, 6 map on the locator, 7 the
  // status readout on the map.
  int action = 0;
  int row = 0;  // target screen row on a page
};

// Asks for the text, searches and prepares what the screen shows next.
FindResult FindCommand(Station& st);
// What the menu does with the result: opens the page with the row cursor
// on the target row, or redraws the map.
void ActOnFind(Station& st, const FindResult& result);

// A text is a locator when its third and fourth characters are digits.
bool IsLocatorText(const std::string& text);
// The last row 1..count whose beginning, upper-cased, is the text; -1 none.
// Rows is any table of text rows indexed by slot.
template <typename Rows>
int LastRowBeginningWith(const Rows& rows, int count, const std::string& text) {
  const int n = static_cast<int>(text.size());
  int found = -1;
  for (int i = 1; i <= count && i < static_cast<int>(rows.size()); ++i)
    if (UCase(Left(rows[static_cast<size_t>(i)], n)) == text) found = i;
  return found;
}

}  // namespace tavro
