// State of this subsystem, owned by the Station context. Data only: this
// header is included by core/station.h and must not include other folders.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/aux_state.h"

namespace tavro {

struct Station;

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

  // Rows the message window takes above the status lines (received +
  // outgoing lines); empty: none.
  std::function<int(Station&)> MessageWindowRows;

  // Answers and keys whose actions live in other subsystems, by name
  // ("XMT P", "KEY B" ...). The names and what they stand for are listed
  // in ui/menu_actions.cpp; an empty entry shows that it is not available.
  std::map<std::string, std::function<void(Station&)>> Actions;
};

}  // namespace tavro
