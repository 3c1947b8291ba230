/*
 * Runs the web view's HTTP server on libmicrohttpd (MHD). Start binds the listening socket, builds
 * the routes from the address it got and hands both to a daemon with a thread for each connection.
 * MHD calls Answer several times for a request; Answer gathers headers and body in a
 * PendingRequest kept in the request's context, passes it to ViewRoutes::Handle and queues the
 * reply, and Completed frees it. The connection threads share one ViewRoutes, which must outlive
 * the daemon.
 */
#include "web/view_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tavro {

namespace {

constexpr int kBacklog = 16;

// A request being read: MHD calls the handler once for the headers, once
// per piece of the body and once at its end.
struct PendingRequest {
  HttpRequest request;
};

// The port is left out because the text is the key of the per-client limits: two connections from
// one host count as one client. Clients without a known address share "?".
std::string ClientAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "?";
  char text[INET6_ADDRSTRLEN] = "?";
  const sockaddr* a = info->client_addr;
  if (a->sa_family == AF_INET) inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
  if (a->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
  return text;
}

// Names are lowered because HttpRequest::Header looks them up that way. emplace keeps the first
// value when a header is repeated. MHD_YES asks for the next header.
MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto& headers = *static_cast<std::map<std::string, std::string>*>(cls);
  std::string name = key ? key : "";
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  headers.emplace(std::move(name), value ? value : "");
  return MHD_YES;
}

MHD_Result Queue(MHD_Connection* connection, const HttpReply& reply) {
  // MHD must copy the body, since it sends after this call has returned and the reply is gone by
  // then.
  MHD_Response* response = MHD_create_response_from_buffer(reply.body.size(), const_cast<char*>(reply.body.data()),
                                                           MHD_RESPMEM_MUST_COPY);
  if (!response) return MHD_NO;
  if (!reply.type.empty()) MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.type.c_str());
  for (const auto& [name, value] : reply.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
  const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
  // Drops only this function's reference; a queued response is kept by MHD until it is sent.
  MHD_destroy_response(response);
  return queued;
}

// 4096 passes and 4097 does not; a number too big for the type saturates and so counts as too
// large. A body sent without Content-Length gives false here and is measured piece by piece in
// Answer.
bool DeclaredTooLarge(MHD_Connection* connection) {
  const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  return length && std::strtoull(length, nullptr, 10) > ViewRoutes::kMaxBody;
}

MHD_Result Answer(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                  const char* upload, size_t* upload_size, void** context) {
  ViewRoutes& routes = *static_cast<ViewRoutes*>(cls);
  auto* pending = static_cast<PendingRequest*>(*context);
  // An empty context marks the first call, when only the headers are there.
  if (!pending) {
    pending = new PendingRequest;
    *context = pending;
    HttpRequest& r = pending->request;
    r.method = method ? method : "";
    r.path = url ? url : "";
    r.client = ClientAddress(connection);
    MHD_get_connection_values(connection, MHD_HEADER_KIND, CollectHeader, &r.headers);
    // A body declared too large is refused before any of it is read.
    if (!DeclaredTooLarge(connection)) return MHD_YES;
    r.body_too_large = true;
    return Queue(connection, routes.Handle(r));
  }
  HttpRequest& r = pending->request;
  if (*upload_size > 0) {
    // Tested before appending, so the stored body never exceeds kMaxBody. Once over, later pieces
    // are dropped but still marked as consumed by setting the size to 0, and the 413 follows at
    // the end.
    if (r.body.size() + *upload_size > ViewRoutes::kMaxBody) {
      r.body_too_large = true;
    } else if (!r.body_too_large) {
      r.body.append(upload, *upload_size);
    }
    *upload_size = 0;
    return MHD_YES;
  }
  // A call with no data after the first one means the request is complete, with or without a body.
  return Queue(connection, routes.Handle(r));
}

// MHD also calls this when a client drops out halfway, so an unfinished request is freed too.
void Completed(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
  delete static_cast<PendingRequest*>(*context);
  *context = nullptr;
}

// The listening socket, bound here so the port is known before the first
// request (the rules name it); -1 with *error set.
int Listen(HttpAddress& address, std::string* error) {
  const int family = address.ipv6 ? AF_INET6 : AF_INET;
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("no socket: ") + std::strerror(errno);
    return -1;
  }
  const int on = 1;
  // Lets a restarted station bind its port again while old connections are still in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (address.ipv6) {
    // Keeps IPv4 clients off the IPv6 socket, so none appears under a mapped address such as
    // ::ffff:127.0.0.1.
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
    a->sin6_family = AF_INET6;
    a->sin6_port = htons(static_cast<uint16_t>(address.port));
    inet_pton(AF_INET6, address.host.c_str(), &a->sin6_addr);
    length = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&storage);
    a->sin_family = AF_INET;
    a->sin_port = htons(static_cast<uint16_t>(address.port));
    inet_pton(AF_INET, address.host.c_str(), &a->sin_addr);
    length = sizeof *a;
  }
  if (bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 || listen(fd, kBacklog) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
    *error = "cannot listen on " + HttpUrl(address) + ": " + std::strerror(errno);
    // Closed only after the message is built, because close may change errno.
    close(fd);
    return -1;
  }
  // With port 0 the kernel picks a free one; getsockname has read it back, and the caller's
  // address now holds the real port.
  address.port = ntohs(address.ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                                    : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  return fd;
}

}  // namespace

std::unique_ptr<ViewServer> ViewServer::Start(const HttpAddress& address, const std::string& token,
                                              ViewExchange& exchange, std::string* error) {
  std::unique_ptr<ViewServer> server(new ViewServer);
  server->address_ = address;
  std::string why;
  const int fd = Listen(server->address_, &why);
  if (fd < 0) {
    if (error) *error = why;
    return nullptr;
  }
  // Built after Listen, because the rules need the final port.
  server->routes_ = std::make_unique<ViewRoutes>(exchange, RulesFor(server->address_, token));
  // A thread for each connection lets a handler block while it waits on the exchange without
  // holding up the others.
  const unsigned flags = MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL |
                         (address.ipv6 ? MHD_USE_IPv6 : 0);
  // The port argument is 0 because the socket is already bound and passed as an option.
  server->daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &Answer, server->routes_.get(),
                                     MHD_OPTION_LISTEN_SOCKET, fd,
                                     MHD_OPTION_CONNECTION_LIMIT, kMaxConnections,
                                     MHD_OPTION_PER_IP_CONNECTION_LIMIT, kMaxConnectionsPerClient,
                                     MHD_OPTION_CONNECTION_TIMEOUT, kIdleTimeout_s,
                                     MHD_OPTION_CONNECTION_MEMORY_LIMIT, kRequestMemory,
                                     MHD_OPTION_NOTIFY_COMPLETED, &Completed, nullptr,
                                     MHD_OPTION_END);
  if (!server->daemon_) {
    close(fd);
    if (error) *error = "the HTTP server did not start on " + HttpUrl(server->address_);
    return nullptr;
  }
  return server;
}

ViewServer::~ViewServer() {
  // Stopping waits for the connection threads, and it happens before the members are destroyed, so
  // no handler is left using routes_.
  if (daemon_) MHD_stop_daemon(daemon_);
}

}  // namespace tavro
