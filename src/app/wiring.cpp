/*
 * Hands one shared Station to seven subsystem wiring functions in turn, WireRx first and WireUi
 * last.
 */
#include "app/wiring.h"

#include "devices/wire.h"
#include "map/wire.h"
#include "msg/wire.h"
#include "rx/wire.h"
#include "store/wire.h"
#include "tx/wire.h"
#include "ui/wire.h"

namespace tavro {

void WireStation(Station& st) {
  WireRx(st);
  WireMsg(st);
  WireTx(st);
  WireMap(st);
  WireDevices(st);
  WireStore(st);
  WireUi(st);
}

}  // namespace tavro
