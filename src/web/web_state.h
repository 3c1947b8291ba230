// State of this folder, owned by the whole station and reached through the
// Station context. Data only.
#pragma once

namespace tavro {

class ViewExchange;

// The web view as the loop sees it: the exchange with the server, or none
// when the view is off.
struct WebState {
  ViewExchange* exchange = nullptr;
};

}  // namespace tavro
