// One station's track as the web view serves it, built on the loop's
// thread from the rows the running station holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavro {

struct Station;

// The GPX of the station's positions in the history rows not yet written
// to a history file; when none are left there, its row in the table (its
// last position). nullopt when no row of the table holds that name.
std::optional<std::string> StationTrackGpx(Station& st, std::string_view name);

}  // namespace tavro
