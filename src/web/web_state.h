// State of this folder, owned by the whole station and reached through the
// Station context. Data only.
#pragma once

#include <string>
#include <vector>

namespace tavro {

class ViewExchange;

// The JSON of each station row as last built, with the row text it was
// built from, so a large table costs the loop only its changed rows. The
// distances depend on the own position: when it moves, every row is built
// again.
struct StationRowCache {
  std::string own_position;  // columns 19-36 of the own row
  std::vector<std::string> lines;
  std::vector<std::string> texts;
};

// The web view as the loop sees it: the exchange with the server, or none
// when the view is off.
struct WebState {
  ViewExchange* exchange = nullptr;
  StationRowCache rows;
};

}  // namespace tavro
