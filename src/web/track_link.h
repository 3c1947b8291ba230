// How the web view names one station's track: the link a row of the list
// carries, the name a request for it gives, and the file it downloads as.
// The name comes from outside; it is checked here and never reaches a path.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

// A call or object name: 1 to 9 printable ASCII characters, no blank at
// either end, none of / \ % ".
bool ValidTrackName(std::string_view name);
// "/api/track/" + the name percent-encoded + ".gpx"; "" for a name that
// cannot be linked.
std::string TrackLink(std::string_view name);
// The name of a request's path (as the server decoded it); false when the
// path is not a track's or the name is not valid.
bool TrackNameOfPath(std::string_view path, std::string& name);
// The name with every character but letters, digits and - made _, + ".gpx".
std::string TrackFileName(std::string_view name);

}  // namespace tavro
