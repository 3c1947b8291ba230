// The one-line command menus and what their answers do.
#pragma once

#include <string>

namespace tavro {

struct Station;

void ListMenu(Station& st);
void XmtMenu(Station& st);
void FileMenu(Station& st);
void PrintMenu(Station& st);
void InputMenu(Station& st);
void InputMyMenu(Station& st);
void OperationsMenu(Station& st);
// The U key and OPERATIONS "U": the digipeater help page, then the path dialog.
void PathCommand(Station& st);
// Returns the answer so the dispatcher can follow it up.
std::string ControlsMenu(Station& st);
void BandsMenu(Station& st);
void CwMenu(Station& st);
void FiltersMenu(Station& st);
// Returns "SAVE" when the configuration is to be written.
std::string SetupMenu(Station& st);
void SetupOtherMenu(Station& st);
void JustMenu(Station& st);
void MapsMenuKey(Station& st);


}  // namespace tavro
