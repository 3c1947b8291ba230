// The loop's side of the web view: the snapshot it publishes once a pass
// when a browser asked for one, the messages sent from a browser, and the
// mark on the loop's idle wait that lets those end it.
#pragma once

namespace tavro {

struct Station;
class ViewExchange;

// Nothing to do (and nothing built) unless the view is on and a request
// found the last snapshot too old.
void PublishWebView(Station& st);
// The next message sent from a browser goes out as the S command sends
// one (one a pass, as keys are taken); the server learns the line it got
// or why not. A station's track asked for is answered the same way.
void TakeWebCommands(Station& st);

// Held around the main loop's idle wait: a message or a request for a
// snapshot then ends the wait, while a wait inside a prompt takes only keys.
class LoopIdleMark {
 public:
  explicit LoopIdleMark(Station& st);
  ~LoopIdleMark();
  LoopIdleMark(const LoopIdleMark&) = delete;
  LoopIdleMark& operator=(const LoopIdleMark&) = delete;

 private:
  ViewExchange* exchange_;
};

}  // namespace tavro
