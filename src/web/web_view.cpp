/*
 * Ties one ViewExchange to the keyboard, host and server that all work through it. Start refuses a
 * bad address or token before anything is built, then starts the server on the new view's
 * exchange. A view is handed out only with its server running, so Address and Describe use server_
 * without a check.
 */
#include "web/web_view.h"

#include "web/view_server.h"

namespace tavro {

WebView::WebView(Keyboard& keyboard, Host& host, const Screen& screen)
    : keyboard_(keyboard, exchange_), host_(host, screen, exchange_) {}

std::unique_ptr<WebView> WebView::Start(Keyboard& keyboard, Host& host, const Screen& screen,
                                        const HttpAddress& address, const std::string& token, std::string* error) {
  if (const std::string problem = HttpViewProblem(address, token); !problem.empty()) {
    if (error) *error = problem;
    return nullptr;
  }
  std::unique_ptr<WebView> view(new WebView(keyboard, host, screen));
  view->server_ = ViewServer::Start(address, token, view->exchange_, error);
  if (!view->server_) return nullptr;
  // Only decides what Describe says; the server was given the token itself.
  view->control_ = !token.empty();
  return view;
}

WebView::~WebView() {
  // Requests waiting for the loop are let go before the server stops.
  exchange_.Close();
  server_.reset();
}

const HttpAddress& WebView::Address() const { return server_->Address(); }

std::string WebView::Describe() const {
  return "web view on " + HttpUrl(Address()) +
         (control_ ? " (keys and messages need the token)" : " (view only: TAVRO_HTTP_TOKEN allows keys and messages)");
}

}  // namespace tavro
