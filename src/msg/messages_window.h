// The messages window above the status lines: the operator's outgoing
// lines, then the messages received (display mode ending "READ").
#pragma once

namespace tavro {

struct Station;

// The row of the line prompts the window sits above.
int MessagePromptRow(const Station& st);
// Rows the window takes (received + outgoing entries).
int MessageWindowRows(const Station& st);
bool MessagesWindowShown(const Station& st);
// Draws the window (or the help text when there are no messages).
void ShowMessagesPage(Station& st);
// Redraws the window when it shows, or over the map.
void RefreshMessagesWindow(Station& st);
// Blanks the row a removed entry freed at the top of the window.
void BlankFreedWindowRow(Station& st);

}  // namespace tavro
