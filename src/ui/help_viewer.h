// The help texts and the text-file pager, and the HELP menu.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Directory codes of the pager.
constexpr int kSystemDir = 0;   // SYSTEM\ (one line more per page)
constexpr int kUnchanged = 99;  // the name as given
constexpr int kReadmeDir = 1;   // README\ (any other code)

// The path the pager opens for FileName and a directory code, and its
// page length in lines.
struct PagerFile {
  std::string path;
  int page_lines = 0;
};
PagerFile PagerFileFor(const Station& st, const std::string& name, int dir_code);

// Shows FileName page by page: Page Down, space and Enter show the next
// page, Down one more line, Q ends; 80 seconds without a key end it too.
void ShowTextFile(Station& st, int dir_code);
// The paths and digipeaters page (SYSTEM\UNPROTO2.sys), before the path dialog.
void ShowDigiHelp(Station& st);

// The HELP menu (F1 and "?").
void HelpMenu(Station& st);
// The README listing and the file prompt (HELP "F").
void ReadmeFiles(Station& st);
// Makes MAPS\CD.MAP the current map and draws it (after HELP "M").
void ShowCdMap(Station& st);

}  // namespace tavro
