// The replay of recorded tracks: the history buffer (OPERATIONS
// ReplayTrks) or a history or backup file (FILE Replay).
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct Station;

struct ReplaySource {
  std::vector<std::string> lines;
  bool backup_format = false;  // "p," rows of a backup
  std::string name;
};

// The replay of the given lines, tracking one call ("" or "ALL": all).
void ReplayTracks(Station& st, const ReplaySource& source, const std::string& call);
// OPERATIONS "ReplayTrks": the history buffer.
void ReplayHistory(Station& st);
// FILE "Replay": asks for a track file (HSTS) or a backup (BAKS).
void ReplayTrackFile(Station& st);
// The name of a track file completed in its folder; true when it is a backup.
bool TrackFilePath(std::string& name);

}  // namespace tavro
