// The web view's HTTP server: GNU libmicrohttpd on threads of its own (one
// that accepts, one per connection, so a request may wait a little for the
// loop), with the connections, the memory each may hold for its request
// line and headers, and their time all bounded. What it answers is
// ViewRoutes'; it touches nothing but the exchange.
#pragma once

#include <memory>
#include <string>

#include "web/http_address.h"
#include "web/view_routes.h"

struct MHD_Daemon;

namespace tavro {

class ViewExchange;

class ViewServer {
 public:
  static constexpr unsigned kMaxConnections = 16;
  static constexpr unsigned kMaxConnectionsPerClient = 8;
  static constexpr unsigned kIdleTimeout_s = 10;
  // Request line and headers of one request; more is refused with 431.
  static constexpr size_t kRequestMemory = 16 * 1024;

  // Listens on address (port 0: any free one); null with *error saying why
  // when the address cannot be bound.
  static std::unique_ptr<ViewServer> Start(const HttpAddress& address, const std::string& token,
                                           ViewExchange& exchange, std::string* error);
  ~ViewServer();
  ViewServer(const ViewServer&) = delete;
  ViewServer& operator=(const ViewServer&) = delete;

  // The address as bound (with the port it got).
  const HttpAddress& Address() const { return address_; }
  ViewRoutes& Routes() { return *routes_; }

 private:
  ViewServer() = default;

  HttpAddress address_;
  std::unique_ptr<ViewRoutes> routes_;
  MHD_Daemon* daemon_ = nullptr;
};

}  // namespace tavro
