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
  std::string DisplayMode = "OTHR";
  std::string LastKey;
  std::string QueuedKey;
  std::string ExtendedCode;
  double BulletinNoticeTime = -100;
  int NewBulletinFlag = 0;
  int NewMessageFlag = 0;
  int MayBeConnected = 0;          // a terminal connection may still be open
  int Qrt = 0;                     // F6: no own transmissions
  int NetControlNotice = 0;

  // Operator switches not kept elsewhere.
  double FadeChangeTime = 0;       // when the fade time was last set by hand
  std::string DestinationPrefix = "APRS";
  int WaypointsFilter = 0;         // FILTERS WayPTS

  // Prompts.
  std::string PromptText;          // the line as typed at the last line prompt
  std::string PageAnswer;
  double MenuTimeoutSeconds = 30;

  // List pages.
  int StatusPageStart = 0;
  int LogPageStart = 0;
  int StationPageStart = 0;
  int JustStart = 0;
  double RowCursorY = 0;
  int CursorScreenRow = 0;
  int CursorMarkRow = 0;           // screen row of the drawn row marker, 0 none
  std::string JustFilter;          // display filter of the last JUST choice
  std::string PageFilter;          // filter text of the heard / digipeater page
  int HookMarkDrawn = 0;
  double HookMarkX = 0, HookMarkY = 0;

  // Morse and tones.
  int CwBusy = 0;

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
