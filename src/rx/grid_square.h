// Maidenhead locators (four or six characters) read as positions.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

struct GridSquare {
  std::string position;  // columns 19-36 of a station row with table "/", or ""
  std::string comment;   // "q..." / "G..." padded with dots, or "c" when invalid
};

// Reads the locator that follows column q of the line ("[" + locator + "]"
// form); source_call spreads the stations of one square a little.
GridSquare ParseGridSquare(Station& st, std::string_view line, int q, std::string_view source_call);

}  // namespace tavro
