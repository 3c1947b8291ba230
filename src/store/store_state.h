// State of this folder, owned by the whole station and reached through the
// Station context. Data only.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct StoreState {
  // The configuration file: "CFIG860." + extension in the working directory.
  std::string ConfigExtension = "APZ";
  std::string CfigName = "CFIG860.APZ";
  // The program's command line after its own options (the "/" switch).
  std::string CommandLine;
  // Which lines of the configuration file kept their defaults when it was
  // read ("" when none); shown once at start.
  std::string KeptDefaultsNotice;

  // Backups, histories and monitor logs.
  int SaveHistoryToo = 0;  // the next save writes history and log even with logging off
  int TableWasEmpty = 0;   // the backup being read goes into empty tables
  int SameStation = 0;     // the backup being read is this station's own
  // Running counts of a reading; they restart whenever a reading finds the
  // tables empty.
  int PathCount = 0;
  int TrafficCount = 0;
  int CounterCount = 0;
  int ResourceCount = 0;
  // Lines of the reading that could not be used.
  int DamagedLines = 0;
  int MessagesRead = 0;
};

}  // namespace tavro
