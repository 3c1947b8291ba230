// State of this folder, owned by the whole station and reached through the
// Station context. Data only.
#pragma once

#include <array>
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

  // The backup is written whole every this many minutes (0: never).
  int CheckpointMinutes = 5;
  double LastCheckpointTime = -1;  // on the monotonic clock; negative before the first tick
  size_t LastCheckpointHash = 0;  // of the text last written, to skip a save of the same
  long MessagesCheckpointed = 0;  // MessagesStored as of the last checkpoint

  // Settings the operator changed by keys (lines of the file) and the file's
  // lines as last read or saved, to tell what a quit would lose.
  std::vector<int> TouchedSettings;
  std::vector<std::string> SavedSettings;
  int FirstRunUnsaved = 0;  // the first-time dialog was cut short by the end of the run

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
  // A file of this program: it opened with the opening line, and its
  // closing line was read (with the count of each tag it declares).
  int BackupOpened = 0;
  int BackupClosed = 0;
  std::array<int, 26> TagsSeen{};
  std::array<int, 26> TagsDeclared{};
  // Rows the closing line counts that the file lacks (or has too many).
  int MissingLines = 0;
  // Station rows of the file that found no room in the table.
  int OverflowRows = 0;
  // The "f," copies a reading may still write, and the line index of each
  // that is written (the last line of each distinct name).
  std::vector<size_t> CopyLines;
  size_t LineIndex = 0;
  // What the last reading found wrong, said once at start on the terminal.
  std::string BackupNotice;
  // A checkpoint is wanted at the next tick (a damaged file was kept aside).
  int CheckpointNow = 0;
  // A backup read damaged or larger than the table whose copy could not be
  // kept (its name, upper case): nothing writes over it unasked.
  std::string BackupNotCopied;

  // Monitor lines already in a log (of MonitorLinesAdded).
  long MonitorLinesLogged = 0;
};

}  // namespace tavro
