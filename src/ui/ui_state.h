// State of this folder, owned by the whole station and reached through the
// Station context. Data only.
#pragma once

#include <string>
#include <vector>

#include "ui/aux_state.h"

namespace tavro {

struct UiState {
  // Key dispatch.
  std::string ExtendedCode;
  double BulletinNoticeTime = -100;
  int MayBeConnected = 0;          // a terminal connection may still be open
  int NetControlNotice = 0;

  // List pages.
  int LogPageStart = 0;
  int StationPageStart = 0;
  int JustStart = 0;
  double RowCursorY = 0;
  int CursorScreenRow = 0;
  int CursorMarkRow = 0;           // screen row of the drawn row marker, 0 none
  std::string JustFilter;          // display filter of the last JUST choice
  std::string PageFilter;          // filter text of the heard / digipeater page

  // Find, the ALOHA circle and the help viewer.
  AuxState aux;
};

}  // namespace tavro
