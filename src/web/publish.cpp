/*
 * Carries work between the station and the web view's exchange, as calls made by the loop.
 * PublishWebView hands out the picture and the tables when the exchange says they are wanted;
 * TakeWebCommands takes at most one track request and one message and hands each answer back under
 * the id it came with. With the view off the exchange pointer is null and all of it does nothing.
 */
#include "web/publish.h"

#include <optional>
#include <string>

#include "core/station.h"
#include "ui/message_entry.h"
#include "web/station_track.h"
#include "web/view_exchange.h"
#include "web/view_json.h"
#include "web/web_state.h"

namespace tavro {

void PublishWebView(Station& st) {
  ViewExchange* exchange = st.web.exchange;
  if (!exchange) return;
  if (exchange->ScreenWanted() && st.platform.screen) exchange->PublishScreen(*st.platform.screen);
  if (exchange->DataWanted()) exchange->PublishData(BuildViewData(st));
}

namespace {

void AnswerTrack(Station& st, ViewExchange& exchange) {
  std::optional<TrackRequest> request = exchange.TakeTrack();
  if (!request) return;
  std::optional<std::string> gpx = StationTrackGpx(st, request->name);
  // An unknown station is answered too, with found false and an empty text, so the waiting request
  // need not run to its timeout.
  exchange.AnswerTrack(TrackAnswer{request->id, gpx.has_value(), gpx ? std::move(*gpx) : std::string()});
}

}  // namespace

void TakeWebCommands(Station& st) {
  ViewExchange* exchange = st.web.exchange;
  if (!exchange) return;
  AnswerTrack(st, *exchange);
  const std::optional<MessageCommand> command = exchange->TakeMessage();
  if (!command) return;
  CommandResult result{command->id, 0, ""};
  try {
    result.line = SendMessageLine(st, command->to, command->text, &result.error);
  } catch (...) {
    // The error trap takes the failure; the browser still hears of it.
    result.error = "the station failed while sending it";
    // Answered before the rethrow, or the browser's request would wait in vain; line is still 0,
    // as for a refusal.
    exchange->Answer(result);
    throw;
  }
  exchange->Answer(std::move(result));
}

LoopIdleMark::LoopIdleMark(Station& st) : exchange_(st.web.exchange) {
  if (exchange_) exchange_->SetLoopWaiting(true);
}

LoopIdleMark::~LoopIdleMark() {
  if (exchange_) exchange_->SetLoopWaiting(false);
}

}  // namespace tavro
