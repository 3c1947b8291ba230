// The web view as the program turns it on: the exchange, the keyboard and
// host in front of the machine's own, and the server.
#pragma once

#include <memory>
#include <string>

#include "web/http_address.h"
#include "web/view_exchange.h"
#include "web/view_input.h"

namespace tavro {

class ViewServer;

class WebView {
 public:
  // Null with *error saying why when the address and token are not allowed
  // (HttpViewProblem) or the address cannot be listened on.
  static std::unique_ptr<WebView> Start(Keyboard& keyboard, Host& host, const Screen& screen,
                                        const HttpAddress& address, const std::string& token, std::string* error);
  ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  ViewExchange& Exchange() { return exchange_; }
  // The program's keyboard and host from now on.
  Keyboard& ViewedKeyboard() { return keyboard_; }
  Host& ViewedHost() { return host_; }
  // Where it listens, with the port it got.
  const HttpAddress& Address() const;
  // One line for the operator: where, and whether keys and messages are taken.
  std::string Describe() const;

 private:
  WebView(Keyboard& keyboard, Host& host, const Screen& screen);

  ViewExchange exchange_;
  ViewKeyboard keyboard_;
  ViewHost host_;
  std::unique_ptr<ViewServer> server_;
  bool control_ = false;
};

}  // namespace tavro
