// A whole station: the context and every folder's state it refers to.
#pragma once

#include "console/console_state.h"
#include "core/station.h"
#include "devices/device_state.h"
#include "map/map_state.h"
#include "msg/msg_state.h"
#include "rx/rx_state.h"
#include "store/store_state.h"
#include "tx/tx_state.h"
#include "ui/ui_state.h"
#include "web/web_state.h"

namespace tavro {

struct StationParts {
  RxState rx_;
  MsgState msg_;
  TxState tx_;
  MapState map_;
  DeviceState devices_;
  StoreState store_;
  UiState ui_;
  ConsoleState console_;
  WebState web_;
};

// The parts are made first, then the context that refers to them.
class WholeStation : private StationParts, public Station {
 public:
  explicit WholeStation(Platform& p) : Station(p, {rx_, msg_, tx_, map_, devices_, store_, ui_, console_, web_}) {}
};

}  // namespace tavro
