// The web view's JSON of a station: its status, its table of stations and
// its messages, read on the loop's thread from the rows as they stand.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "web/view_exchange.h"
#include "web/web_state.h"

namespace tavro {

struct Station;

// Call, counts, transmit and lock flags, and each port's link.
nlohmann::json StatusJson(Station& st);
// {"stations": [...]}: slot 0 (the own station) first, then the table.
nlohmann::json StationsJson(Station& st);
// The same as text, building again only the rows that changed since the
// cache saw them.
std::string StationsText(Station& st, StationRowCache& cache);
// {"received": [...], "outgoing": [...]} with each line's state.
nlohmann::json MessagesJson(Station& st);
// All three, as the exchange publishes them.
ViewData BuildViewData(Station& st);

// The text of a value; bytes that are not UTF-8 (the radio sends any)
// become U+FFFD instead of failing.
std::string JsonText(const nlohmann::json& value);

// One row of the station table as the view lists it.
nlohmann::json StationRowJson(Station& st, int slot, double own_lat, double own_lon, bool own_known);

}  // namespace tavro
