// The operator's side of the backups: FILE Load, Appnd and Save, and the
// save of the quit sequence.
#pragma once

#include <string>

namespace tavro {

struct Station;

// FILE "Load" (append false: the tables are emptied first) and "Appnd".
void ChooseBackupFile(Station& st, bool append);
// FILE "Save": a name stamped with the local time, offered to the operator.
void SaveAsStamped(Station& st);
// The operator confirms or changes the name offered, then it is saved.
void AskBackupName(Station& st, const std::string& offered);
// The quit came from FILE Quit and the program was not told to end: the
// operator is there to answer.
bool QuitAsksQuestions(const Station& st);
// The save of the quit sequence: asked after FILE Quit, else at once.
void SaveOnQuit(Station& st);

}  // namespace tavro
